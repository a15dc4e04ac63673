pragma Singleton
import QtQuick 2.15

// The palette of the workbench in its dark and light looks, and the shared
// sizes: one instance for every page and control, following the one switch,
// the bridge's lightTheme.
QtObject {
    readonly property bool lightMode: typeof trovaAutoUiBridge !== "undefined" && trovaAutoUiBridge !== null
                                      && trovaAutoUiBridge.lightTheme

    readonly property string fontFamily: "Microsoft YaHei UI"
    readonly property string fontFallback: "Microsoft YaHei UI, Segoe UI, Arial, sans-serif"
    readonly property int baseFontSize: 14
    readonly property int smallFontSize: 12
    readonly property int captionFontSize: 11
    readonly property int sectionFontSize: 13
    readonly property int panelTitleFontSize: 15
    readonly property int pageTitleFontSize: 50

    readonly property color background: lightMode ? "#f3f5f7" : "#030d18"
    readonly property color backgroundAlt: lightMode ? "#f8fafc" : "#061827"
    readonly property color backgroundDeep: lightMode ? "#f2f5f8" : "#020812"
    readonly property color backgroundWash: lightMode ? "#f5f7fa" : "#09243a"
    readonly property color titleBar: lightMode ? "#fcfdfe" : "#f2040b16"
    readonly property color ribbon: lightMode ? "#ffffff" : "#ee0b2033"
    readonly property color panel: lightMode ? "#ffffff" : "#0b2135"
    readonly property color panelAlt: lightMode ? "#fbfcfe" : "#10283f"
    readonly property color panelDeep: lightMode ? "#f4f7f9" : "#061522"
    readonly property color panelRaised: lightMode ? "#ffffff" : "#102a42"
    readonly property color panelGlass: lightMode ? "#ffffff" : "#df0b2033"
    readonly property color panelGlassSoft: lightMode ? "#fafbfd" : "#c20b2033"
    readonly property color panelGlassMuted: lightMode ? "#f6f8fa" : "#7205101c"
    readonly property color panelBorder: lightMode ? "#c9d4df" : "#243e58"
    readonly property color panelBorderSoft: lightMode ? "#d5dee7" : "#3e7fb6e6"
    readonly property color panelBorderMuted: lightMode ? "#e1e7ed" : "#267fb6e6"
    readonly property color divider: lightMode ? "#dde4ea" : "#284a6688"
    readonly property color primaryText: lightMode ? "#172b3f" : "#f1f8ff"
    readonly property color secondaryText: lightMode ? "#40566c" : "#c4d5e6"
    readonly property color mutedText: lightMode ? "#607286" : "#8fa8be"
    readonly property color disabledText: lightMode ? "#9aa6b2" : "#688196"
    readonly property color cyan: lightMode ? "#0078d7" : "#29d9ff"
    readonly property color successGreen: lightMode ? "#17804f" : "#28d17c"
    readonly property color warningOrange: lightMode ? "#ad6500" : "#ffb13d"
    readonly property color dangerRed: lightMode ? "#c53645" : "#ff4d5e"
    readonly property color purple: lightMode ? "#704bb8" : "#9e6cff"
    readonly property color actionBlue: lightMode ? "#0078d7" : "#2b8cff"
    readonly property color egoRouteBlue: "#2f9bff"
    readonly property color motorRouteGreen: "#65c466"
    readonly property color nonmotorRouteOrange: "#ffb43b"
    readonly property color pedestrianRoutePurple: "#a56cff"
    readonly property color signalThemeYellow: "#ffd84a"
    readonly property color obstacleThemeGray: "#9aa6b2"
    readonly property color triggerThemeRed: "#ff4d5e"
    readonly property color actionBlueDeep: lightMode ? "#005a9e" : "#1267d8"
    readonly property color hoverBlue: lightMode ? "#edf6fc" : "#242b8cff"
    readonly property color activeBlue: lightMode ? "#ddeffc" : "#5a2b8cff"
    readonly property color activeText: lightMode ? "#172b3f" : "#ffffff"
    readonly property color activeCyan: lightMode ? "#e7f5fb" : "#3029d9ff"
    readonly property color semanticGreenSoft: lightMode ? "#e8f5ee" : "#2230d586"
    readonly property color semanticBlueSoft: lightMode ? "#eaf3fb" : "#302b8cff"
    readonly property color semanticOrangeSoft: lightMode ? "#fff3e2" : "#30ffb13d"
    readonly property color semanticRedSoft: lightMode ? "#fbeaec" : "#30ff4d5e"
    readonly property color shadowSoft: lightMode ? "#26000000" : "#66000000"
    readonly property color shadowStrong: lightMode ? "#52000000" : "#aa000000"
    readonly property color toastErrorBackground: lightMode ? "#fff1f2" : "#f74d1217"
    readonly property color toastWarningBackground: lightMode ? "#fff6e8" : "#f7402e0d"
    readonly property color toastSuccessBackground: lightMode ? "#edf8f2" : "#f70d3326"
    readonly property color toastText: lightMode ? "#202428" : "#f5fff9"
    readonly property color toastWarningText: lightMode ? "#4d5863" : "#fff4d5"
    readonly property color canvasBackground: lightMode ? "#ffffff" : "#04131f"
    readonly property color canvasGrid: lightMode ? "#d7e0e7" : "#0d3654"
    readonly property color canvasBlock: lightMode ? "#dfe7ed" : "#0a2840"
    readonly property color canvasRoad: lightMode ? "#000000" : "#162f45"
    readonly property color canvasRoadEdge: lightMode ? "#ffffff" : "#345873"
    readonly property color canvasLane: lightMode ? "#ffffff" : "#a7c9e3"
    readonly property color canvasRouteBlue: "#35d7ff"
    readonly property color canvasRouteOrange: "#ffb84d"
    readonly property color canvasTrace: "#44c6ff"

    readonly property int panelRadius: 8
    readonly property int smallRadius: 6
    readonly property int titleBarHeight: 58
    readonly property int ribbonHeight: 88
    readonly property int leftPanelWidth: 286
    readonly property int rightPanelWidth: 430
    readonly property int bottomPanelHeight: 142
    readonly property int statusBarHeight: 34
    readonly property int panelGap: 8
    readonly property int toolButtonWidth: 52
    readonly property int toolButtonHeight: 62
    readonly property real disabledOpacity: 0.58
    readonly property real hoverOpacity: 0.92

    // The colour `base` at `alpha`, for fills and borders drawn in an accent.
    function withAlpha(base, alpha) {
        return Qt.rgba(base.r, base.g, base.b, alpha)
    }
}
