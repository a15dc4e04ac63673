.pragma library

// The column vocabulary of a trajectory CSV file, in the wizard's order.
var fields = [
    { key: "object_id", label: "对象 ID", required: true },
    { key: "time", label: "时间戳（s）", required: true },
    { key: "x", label: "横坐标（m）", required: true },
    { key: "y", label: "纵坐标（m）", required: true },
    { key: "z", label: "高程 Z（m）", help: "不填写时不使用轨迹显式高程，运行时沿路网或路径高程计算。" },
    { key: "heading", label: "航向角（°）", help: "不填写时不使用轨迹显式航向角，运行时按相邻轨迹点方向计算。" },
    { key: "speed", label: "速度（km/h）", help: "不填写时按相邻轨迹点的位移和时间差计算速度。" },
    // The accepted values are shown under the field, not only on its mark.
    { key: "participant_type", label: "参与者类型", showHelp: true,
      help: "取值要求：机动车/非机动车/行人。不填写时沿用本次导入的参与者类型；混合导入默认按机动车处理。" },
    { key: "length", label: "长度（m）", help: "不填写时保留该对象对应车型的默认长度。" },
    { key: "width", label: "宽度（m）", help: "不填写时保留该对象对应车型的默认宽度。" },
    { key: "height", label: "高度（m）", help: "不填写时保留该对象对应车型的默认高度。" }
]

var steps = [
    { key: "upload", title: "1. 导入文件", subtitle: "选择 CSV 轨迹文件" },
    { key: "mapping", title: "2. 字段映射", subtitle: "配置必填与可选字段" },
    { key: "align", title: "3. 数据校正", subtitle: "调整坐标、时间并校验异常" },
    { key: "confirm", title: "4. 确认导入", subtitle: "逐条确认轨迹和运动模式" }
]

var headingConventions = [
    { value: "x_axis_counterclockwise", label: "X 正轴为 0°，逆时针为正" },
    { value: "x_axis_clockwise", label: "X 正轴为 0°，顺时针为正" },
    { value: "y_axis_clockwise", label: "Y 正轴为 0°，顺时针为正" }
]

var executionModes = [
    { value: "trajectory_follow", label: "仿真控制（允许交通交互）" },
    { value: "timestamp_exact", label: "完全映射（严格按时间戳复现）" }
]

var axesText = "横坐标、纵坐标与路网坐标相同（米），与路网数据、Python 接口和结果文件一致；"
        + "航向角在同一坐标轴中计量，逆时针指由 X 正轴转向 Y 正轴。"

var toleranceText = "轨迹点会先按时间戳排序；自动忽略空白行，字段名不区分大小写；参与者类型缺失时按机动车处理；"
        + "可选数值留空允许导入，速度缺失时按相邻轨迹点计算。速度、长度、宽度和高度填入时必须为正值；"
        + "必填值缺失、数值异常或同一对象时间戳重复时会提示错误，单个对象少于 2 个轨迹点时会提示对象并停止导入。"

function defaultFieldMap() {
    var map = {}
    for (var i = 0; i < fields.length; ++i)
        map[fields[i].key] = fields[i].key
    return map
}

function columnExists(columns, name) {
    var wanted = String(name || "").trim().toLowerCase()
    if (wanted === "")
        return false
    for (var i = 0; i < columns.length; ++i) {
        if (String(columns[i]).trim().toLowerCase() === wanted)
            return true
    }
    return false
}

// "—" for an empty name, "✓" for a column of the file, "×" otherwise.
function mappingMark(columns, name) {
    if (String(name || "").trim() === "")
        return "—"
    return columnExists(columns, name) ? "✓" : "×"
}

function requiredMapped(columns, fieldMap) {
    for (var i = 0; i < fields.length; ++i) {
        if (fields[i].required && !columnExists(columns, fieldMap[fields[i].key]))
            return false
    }
    return true
}

// A correction field's text: a decimal number with at most two decimals.
function acceptableNumber(text) {
    return /^-?\d+(\.\d{0,2})?$/.test(String(text).trim())
}

// The participant tab to show after an import.
function tabAfterImport(preview) {
    if (Number(preview && preview.motorObjectCount) > 0)
        return "motor"
    if (Number(preview && preview.nonMotorObjectCount) > 0)
        return "nonmotor"
    return "pedestrian"
}

function fileNameOf(path) {
    var text = String(path || "")
    return text.substring(Math.max(text.lastIndexOf("/"), text.lastIndexOf("\\")) + 1)
}

function batchNameOf(path) {
    var name = fileNameOf(path)
    var dot = name.lastIndexOf(".")
    return dot > 0 ? name.substring(0, dot) : name
}

// The import payload but its trajectoryModes, which the controller adds
// from its preview rows.
function payload(state) {
    return {
        fragmentSceneId: Number(state.fragmentSceneId) || 0,
        targetId: 0,
        participantKind: state.participantKind,
        sourceFilePath: state.sourceFilePath,
        fieldMap: state.fieldMap,
        coordinateSystem: "local",
        timeScale: 1.0,
        timeOffsetSec: Number(state.timeOffset) || 0,
        offsetX: Number(state.offsetX) || 0,
        offsetY: Number(state.offsetY) || 0,
        headingOffsetDeg: 0.0,
        headingConvention: state.headingConvention,
        executionMode: "trajectory_follow",
        batchName: batchNameOf(state.sourceFilePath),
        applyMode: "append"
    }
}
