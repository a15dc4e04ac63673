/*
 * Embeds the host's QGraphicsView in a native widget, gives it the shell's look and input
 * handling, and hands it back with its former settings. An attach checks and prepares the view,
 * saves its settings, reparents it, installs event filters and redraws the stored overlays; a
 * detach runs roughly the reverse. Both share mSavedState, which is valid from a completed attach
 * until the detach, and mAttachedView, which turns null by itself if the view dies. Theme changes
 * in between restyle the view but leave the saved values alone. Members of the view are reached by
 * name through Qt's meta-object system, so each such call can fail at run time.
 */
#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoCanvasKeyboard.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogFlag.h"
#include "TrovaAutoLogger.h"

#include <QDateTime>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

using namespace TrovaAutoHostProtocol;

namespace {

// Bare hexadecimal digits; callers write the 0x themselves. A null pointer gives "0".
QString hex(const void *pointer)
{
    return QString::number(reinterpret_cast<quintptr>(pointer), 16);
}

// The six affine terms in the order m11, m12, m21, m22, dx, dy. A plain scale by 2 reads
// "2,0,0,2,0,0".
QString transformTerms(const QTransform &t)
{
    QStringList terms;
    for (qreal value : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        terms << QString::number(value, 'g', 12);
    return terms.join(QLatin1Char(','));
}

// Visible, updates enabled, native, created, mapped; all 0 without a widget.
QStringList widgetState(const QWidget *widget)
{
    // Each test checks the pointer first, so a null widget gives five zeros and callers can index
    // 0 to 4 without checking the length.
    return {TrovaAutoLogFlag::digit(widget && widget->isVisible()),
            TrovaAutoLogFlag::digit(widget && widget->updatesEnabled()),
            TrovaAutoLogFlag::digit(widget && widget->testAttribute(Qt::WA_NativeWindow)),
            TrovaAutoLogFlag::digit(widget && widget->testAttribute(Qt::WA_WState_Created)),
            TrovaAutoLogFlag::digit(widget && widget->testAttribute(Qt::WA_Mapped))};
}

} // namespace

// Sets up the timers and the empty layout; the widget stays hidden until a view is attached.
TrovaAutoNativeCanvasHost::TrovaAutoNativeCanvasHost(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("trovaAutoNativeCanvasHost"));
    setAttribute(Qt::WA_NativeWindow);
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this object, so the rule does not spread to the child widgets, the
    // embedded view among them.
    setStyleSheet(QStringLiteral("#trovaAutoNativeCanvasHost{background:#06111d;border:0;}"));
    setFocusPolicy(Qt::StrongFocus);
    mKeyboard = new TrovaAutoCanvasKeyboard(this);
    mRouteBlinkTimer.setInterval(250);
    mSignalLampBlinkTimer.setInterval(250);
    connect(&mRouteBlinkTimer, &QTimer::timeout, this, &TrovaAutoNativeCanvasHost::advanceRouteBlink);
    mLabelLayoutTimer.setSingleShot(true);
    // A zero interval runs the layout once control is back in the event loop, and restarting the
    // single-shot timer before then still gives one run.
    mLabelLayoutTimer.setInterval(0);
    connect(&mLabelLayoutTimer, &QTimer::timeout, this, &TrovaAutoNativeCanvasHost::layOutPendingRouteLabels);
    connect(&mSignalLampBlinkTimer, &QTimer::timeout, this, &TrovaAutoNativeCanvasHost::advanceSignalLampBlink);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    hide();
    mPaintRecoveryTimer.setInterval(80);
    mPaintRecoveryTimer.setSingleShot(true);
    mFitConfirmationTimer.setInterval(200);
    mFitConfirmationTimer.setSingleShot(true);
    connect(&mPaintRecoveryTimer, &QTimer::timeout, this, &TrovaAutoNativeCanvasHost::runPaintRecovery);
    connect(&mFitConfirmationTimer, &QTimer::timeout, this, &TrovaAutoNativeCanvasHost::handleFitPaintTimeout);
    mOverlayRestoreTimer.setSingleShot(true);
    connect(&mOverlayRestoreTimer, &QTimer::timeout, this, &TrovaAutoNativeCanvasHost::restoreDroppedOverlays);

    // The host may clear or destroy its scene while the view is here.
    for (TrovaAutoOverlayLayer *layer : {&mRouteLayer, &mDraftLayer, &mSignalLampLayer, &mParkingLayer, &mDispatchLayer,
                                         &mTtcLayer, &mVehicleInfoLayer})
        layer->setDropHandler([this] { forgetDroppedOverlays(); });
}

TrovaAutoNativeCanvasHost::~TrovaAutoNativeCanvasHost()
{
    // Done before the test below, because overlay state has to go even when the view has already
    // died and there is nothing to detach.
    removeOverlayItems();
    if (!mAttachedView)
        return;
    // Detaching takes the view out of the layout but leaves it a child of this widget, and QWidget
    // deletes its children. Clearing the parent below is what keeps the view alive.
    QGraphicsView *view = detachGraphicsView();
    // The view belongs to the host window: it must not die with this
    // widget, even when nobody took it back in time.
    view->setParent(nullptr);
    qCritical("TROVA DUDA native host destroyed while GraphicsView was still attached.");
}

void TrovaAutoNativeCanvasHost::setLightTheme(bool light)
{
    // An unchanged theme returns early, which spares the repaint of every scene item and the
    // overlay rebuilds.
    if (mLightTheme == light)
        return;
    mLightTheme = light;
    applyTheme();
}

QString TrovaAutoNativeCanvasHost::canvasColour() const
{
    return mLightTheme ? QStringLiteral("#ffffff") : QStringLiteral("#06111d");
}

bool TrovaAutoNativeCanvasHost::sceneAttached() const
{
    // Both can vanish while the host runs: the view when it is destroyed, the scene when the view
    // is given none.
    return mAttachedView && mAttachedView->scene();
}

qreal TrovaAutoNativeCanvasHost::sceneScale() const
{
    // Read from the view on each call, not cached. 0 stands for no view; an attach refuses any
    // scale that is not above 0, so the two cannot be confused at that moment.
    return mAttachedView ? mAttachedView->property(ViewProperty::SceneScale).toReal() : 0;
}

// Restyles this widget first, which works without a view, and then the view, its scene and the
// overlays that are rebuilt below.
void TrovaAutoNativeCanvasHost::applyTheme()
{
    setStyleSheet(QStringLiteral("#trovaAutoNativeCanvasHost{background:%1;border:0;}").arg(canvasColour()));
    if (!sceneAttached())
        return;
    QGraphicsView *view = mAttachedView;
    // mSavedState.lightTheme is left as it is, so a detach still writes back the value from before
    // the attach.
    view->setProperty(ViewProperty::LightTheme, mLightTheme);
    view->setStyleSheet(QStringLiteral("QGraphicsView{border:0;background:%1;}").arg(canvasColour()));
    view->scene()->setBackgroundBrush(QColor(canvasColour()));
    // Updating each item also invalidates the cache of items that have a cache mode, which an
    // update of the scene alone would not do.
    const QList<QGraphicsItem *> items = view->scene()->items();
    for (QGraphicsItem *item : items)
        item->update();
    rebuildRouteOverlays();
    rebuildDraftRouteOverlay();
    rebuildParkingCountdownOverlay();
    rebuildDispatchProgressOverlay();
    rebuildInteractionTtcOverlay();
    // A view that caches its background would go on showing the old colour without this.
    view->resetCachedContent();
    view->scene()->update();
    view->viewport()->update();
}

void TrovaAutoNativeCanvasHost::applyCanvasLook(QGraphicsView *view)
{
    view->setStyleSheet(QStringLiteral("QGraphicsView{border:0;background:%1;}").arg(canvasColour()));
    view->scene()->setBackgroundBrush(QColor(canvasColour()));
    view->resetCachedContent();
    view->scene()->update();
}

// Runs in two stages. Up to the assignment of mAttachedView every failure goes through
// refuseAttach, which undoes what was done so far; after it nothing can refuse, and the view is
// saved, moved and shown.
bool TrovaAutoNativeCanvasHost::attachGraphicsView(QObject *candidate, QString *errorText)
{
    // The cast gives null for a null candidate as well as for an object of another type, so one
    // test covers both.
    auto *view = qobject_cast<QGraphicsView *>(candidate);
    if (!view || !view->scene()) {
        qWarning("TROVA DUDA rejected invalid native GraphicsView: 0x%s", qUtf8Printable(hex(candidate)));
        return refuseAttach(nullptr, errorText, QStringLiteral("Corvex 返回的中心画布 View 或 Scene 无效。"), false);
    }
    // Attaching the same view again must not reach the saving code: it would record the host's own
    // settings as the originals, and a detach would then restore those.
    if (view == mAttachedView) {
        show();
        logCanvasState(QStringLiteral("attach.reused"), mZoomCount);
        return true;
    }
    // One view at a time; the current one has to be detached before another can come in.
    if (mAttachedView) {
        qWarning("TROVA DUDA native host rejected a second GraphicsView.");
        return refuseAttach(nullptr, errorText, QStringLiteral("DUDA 原生宿主已承载另一个 GraphicsView。"), false);
    }
    // Counts attempts that got past the checks above, including those refused further down.
    ++mAttachCount;
    // mAttachedView is not set yet, so the view is passed explicitly.
    logCanvasState(QStringLiteral("attach.begin"), mZoomCount, view);
    // A direct call, finished before the scale is read below. It returns false when the view has
    // no such invokable method, and then there is no preparation to undo.
    if (!QMetaObject::invokeMethod(view, ViewMember::PrepareCanvas, Qt::DirectConnection)) {
        qCritical("TROVA DUDA GraphicsView does not provide trovaAutoPrepareCanvas.");
        return refuseAttach(nullptr, errorText, QStringLiteral("Corvex GraphicsView 缺少 DUDA 画布初始化接口。"),
                            false);
    }
    const qreal scale = view->property(ViewProperty::SceneScale).toReal();
    // Written as a negation so that NaN is refused too. A view without the property yields 0 and
    // ends here as well.
    if (!(scale > 0)) {
        qCritical("TROVA DUDA GraphicsView returned an invalid scene scale: %g", scale);
        return refuseAttach(view, errorText, QStringLiteral("Corvex GraphicsView 未提供有效的路网比例尺。"), false);
    }
    // Saved ahead of the other settings, because the theme is changed here already and a refusal
    // below has to put it back.
    mSavedState.lightTheme = view->property(ViewProperty::LightTheme);
    view->setProperty(ViewProperty::LightTheme, mLightTheme);
    if (!QMetaObject::invokeMethod(view, ViewMember::SetVisualProfile, Qt::DirectConnection, Q_ARG(bool, true))) {
        qCritical("TROVA DUDA GraphicsView does not provide trovaAutoSetVisualProfile.");
        return refuseAttach(view, errorText, QStringLiteral("Corvex GraphicsView 缺少 DUDA 视觉配置接口。"), true);
    }

    // The attach is settled from here on, and helpers that read mAttachedView work from this line.
    mAttachedView = view;
    mFitConfirmationTimer.stop();
    mFitConfirmationPending = false;
    watchShellWindow();

    // These values must be read before the host's settings below overwrite them;
    // detachGraphicsView writes them back.
    QWidget *viewport = view->viewport();
    mSavedState.sceneBackground = view->scene()->backgroundBrush();
    mSavedState.styleSheet = view->styleSheet();
    mSavedState.horizontalPolicy = view->horizontalScrollBarPolicy();
    mSavedState.verticalPolicy = view->verticalScrollBarPolicy();
    mSavedState.dragMode = view->dragMode();
    mSavedState.interactive = view->isInteractive();
    mSavedState.mouseTracking = view->hasMouseTracking();
    mSavedState.viewportCursor = viewport->cursor();
    mSavedState.viewportFocusPolicy = viewport->focusPolicy();

    // Hidden during the move and shown again once its look, filters and focus policy are in place.
    view->hide();
    view->setParent(this);
    layout()->addWidget(view);
    enableCanvasInput();

    // A non-interactive view passes no mouse or key events on to its scene items; input is taken
    // from the event filters installed below instead.
    view->setInteractive(false);
    view->setDragMode(QGraphicsView::NoDrag);
    view->setMouseTracking(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyCanvasLook(view);

    // Mouse and paint events arrive at the viewport while key events go to whichever of the two
    // has focus, so both are filtered.
    viewport->installEventFilter(this);
    view->installEventFilter(this);
    viewport->setFocusPolicy(Qt::StrongFocus);
    viewport->setCursor(Qt::ArrowCursor);
    if (mKeyboard->mayTake())
        viewport->setFocus(Qt::OtherFocusReason);

    view->show();
    show();
    raise();
    // Overlay inputs may have been set before there was a view; they are kept in members and drawn
    // now.
    rebuildRouteOverlays();
    rebuildDraftRouteOverlay();
    rebuildSignalLampOverlay();
    viewport->update();

    emitZoomPercent();
    logCanvasState(QStringLiteral("attach.end"), mZoomCount);
    qInfo("TROVA DUDA attached native GraphicsView: 0x%s scene 0x%s", qUtf8Printable(hex(view)),
          qUtf8Printable(hex(view->scene())));
    return true;
}

// A view refused after its preparation gets its own input and theme back:
// the host keeps a usable view.
bool TrovaAutoNativeCanvasHost::refuseAttach(QGraphicsView *view, QString *errorText, const QString &text,
                                             bool themeSet)
{
    // A null view means that nothing on it has been changed yet, so only the error text is set.
    if (view) {
        // An invalid saved value removes the dynamic property again instead of leaving it set to
        // something.
        if (themeSet)
            view->setProperty(ViewProperty::LightTheme, mSavedState.lightTheme);
        QMetaObject::invokeMethod(view, ViewMember::RestoreCanvasInput, Qt::DirectConnection);
    }
    if (errorText)
        *errorText = text;
    // Constantly false, so that attachGraphicsView can return the call directly.
    return false;
}

QGraphicsView *TrovaAutoNativeCanvasHost::detachGraphicsView()
{
    // A local copy, because mAttachedView is cleared near the end while the view is still needed
    // for the log and the return value.
    QGraphicsView *view = mAttachedView;
    if (!view)
        return nullptr;
    if (manualDriveModeOn())
        endManualDriveModes();
    logCanvasState(QStringLiteral("detach.begin"), mZoomCount);
    // Pointer state and overlays are ended while the view and the filters are still in place,
    // before the view's own settings return.
    endPointerInteraction();
    removeOverlayItems();
    QWidget *viewport = view->viewport();
    viewport->removeEventFilter(this);
    view->removeEventFilter(this);
    unwatchShellWindow();
    view->hide();
    // A missing method is logged and the detach goes on, so the host still gets its view with the
    // saved settings.
    if (!QMetaObject::invokeMethod(view, ViewMember::SetVisualProfile, Qt::DirectConnection, Q_ARG(bool, false)))
        qCritical("TROVA DUDA GraphicsView does not provide trovaAutoSetVisualProfile while detaching.");

    view->setInteractive(mSavedState.interactive);
    view->setDragMode(QGraphicsView::DragMode(mSavedState.dragMode));
    view->setMouseTracking(mSavedState.mouseTracking);
    view->setHorizontalScrollBarPolicy(mSavedState.horizontalPolicy);
    view->setVerticalScrollBarPolicy(mSavedState.verticalPolicy);
    view->setStyleSheet(mSavedState.styleSheet);
    // The view may have lost its scene since the attach.
    if (view->scene())
        view->scene()->setBackgroundBrush(mSavedState.sceneBackground);
    view->setProperty(ViewProperty::LightTheme, mSavedState.lightTheme);
    viewport->setCursor(mSavedState.viewportCursor);
    viewport->setFocusPolicy(mSavedState.viewportFocusPolicy);
    if (!QMetaObject::invokeMethod(view, ViewMember::RestoreCanvasInput, Qt::DirectConnection))
        qCritical("TROVA DUDA GraphicsView does not provide trovaAutoRestoreCanvasInput.");

    view->resetCachedContent();
    if (view->scene())
        view->scene()->update();
    layout()->removeWidget(view);
    // Stopped so that neither timer fires later for a view that is no longer here.
    mPaintRecoveryTimer.stop();
    mPaintRecoveryToken = 0;
    mFitConfirmationTimer.stop();
    mFitConfirmationPending = false;

    logCanvasState(QStringLiteral("detach.end"), mZoomCount);
    // Cleared after the last record, since logCanvasState falls back on this pointer for the
    // view's details.
    mAttachedView = nullptr;
    hide();
    qInfo("TROVA DUDA detached native GraphicsView: 0x%s scene 0x%s", qUtf8Printable(hex(view)),
          qUtf8Printable(hex(view->scene())));
    return view;
}

bool TrovaAutoNativeCanvasHost::hasGraphicsView() const
{
    return !mAttachedView.isNull();
}

void TrovaAutoNativeCanvasHost::watchPaintTimeout(QObject *context, std::function<void()> timedOut)
{
    // With context as the receiver, Qt drops the connection when that object is destroyed, so the
    // callback does not outlive it.
    connect(this, &TrovaAutoNativeCanvasHost::fitNetworkPaintTimedOut, context, std::move(timedOut));
}

// The shell window's expose events bring the view back (see the View part).
// The filter goes on as soon as the shell window has a handle, at attach or
// at the first show, whichever comes first.
void TrovaAutoNativeCanvasHost::watchShellWindow()
{
    QWidget *top = window();
    // Null until the top-level widget has its native window. The call then does nothing, and
    // showEvent tries again.
    QWindow *handle = top ? top->windowHandle() : nullptr;
    if (!handle || handle == mWatchedWindow)
        return;
    // When the widget has moved to another top-level window, the old one loses the filter first,
    // so one window at most is watched.
    unwatchShellWindow();
    handle->installEventFilter(this);
    mWatchedWindow = handle;
}

void TrovaAutoNativeCanvasHost::unwatchShellWindow()
{
    if (mWatchedWindow)
        mWatchedWindow->removeEventFilter(this);
    mWatchedWindow = nullptr;
}

void TrovaAutoNativeCanvasHost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchShellWindow();
    enableCanvasInput();
    if (!mAttachedView)
        return;
    mAttachedView->show();
    if (mKeyboard->mayTake())
        mAttachedView->viewport()->setFocus(Qt::OtherFocusReason);
    // Put off until the show event has been handled. With this widget as the context, the call is
    // dropped if the widget dies first.
    QTimer::singleShot(0, this, &TrovaAutoNativeCanvasHost::repaintAfterShow);
}

void TrovaAutoNativeCanvasHost::logCanvasState(const QString &event, quint64 zoomCount, QGraphicsView *view) const
{
    // The attached view is the default; without one the record carries just the host part.
    if (!view)
        view = mAttachedView;
    const QWidget *top = window();
    const QWindow *topHandle = top ? top->windowHandle() : nullptr;
    QString message = QStringLiteral("%1 event=%2 attach=%3 zoom=%4 host=0x%5 hostWindow=0x%6 hostWindowVisible=%7 "
                                     "hostWindowExposed=%8")
                          .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), event,
                               QString::number(mAttachCount), QString::number(zoomCount), hex(this), hex(top),
                               TrovaAutoLogFlag::digit(top && top->isVisible()),
                               TrovaAutoLogFlag::digit(topHandle && topHandle->isExposed()));
    if (view) {
        const QWidget *viewport = view->viewport();
        const QWidget *viewWindow = view->window();
        const QWindow *viewHandle = viewWindow ? viewWindow->windowHandle() : nullptr;
        const QStringList viewFlags = widgetState(view);
        const QStringList portFlags = widgetState(viewport);
        // All values go in through one arg call, so a percent sign inside a value is not taken for
        // a place marker. The flags are read by position, in the order widgetState returns them.
        message +=
            QStringLiteral(" view=0x%1 scene=0x%2 parent=0x%3 viewWindow=0x%4 viewWindowVisible=%5 "
                           "viewWindowExposed=%6 viewVisible=%7 viewUpdates=%8 viewNative=%9 viewCreated=%10 "
                           "viewMapped=%11 viewport=0x%12 viewportClass=%13 viewportVisible=%14 "
                           "viewportUpdates=%15 viewportNative=%16 viewportCreated=%17 viewportMapped=%18 "
                           "viewSize=%19x%20 viewportSize=%21x%22 transform=[%23] viewportTransform=[%24] "
                           "scroll=[%25,%26] anchor=%27 updateMode=%28 cacheMode=%29")
                .arg(hex(view), hex(view->scene()), hex(view->parentWidget()), hex(viewWindow),
                     TrovaAutoLogFlag::digit(viewWindow && viewWindow->isVisible()),
                     TrovaAutoLogFlag::digit(viewHandle && viewHandle->isExposed()), viewFlags.at(0), viewFlags.at(1),
                     viewFlags.at(2), viewFlags.at(3), viewFlags.at(4), hex(viewport),
                     viewport ? QString::fromLatin1(viewport->metaObject()->className()) : QStringLiteral("null"),
                     portFlags.at(0), portFlags.at(1), portFlags.at(2), portFlags.at(3), portFlags.at(4),
                     QString::number(view->width()), QString::number(view->height()),
                     QString::number(viewport ? viewport->width() : 0),
                     QString::number(viewport ? viewport->height() : 0), transformTerms(view->transform()),
                     transformTerms(view->viewportTransform()), QString::number(view->horizontalScrollBar()->value()),
                     QString::number(view->verticalScrollBar()->value()),
                     QString::number(int(view->transformationAnchor())),
                     QString::number(int(view->viewportUpdateMode())), QString::number(int(view->cacheMode())));
    }
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("canvas.zoom"), message);
}
