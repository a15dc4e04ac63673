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

function typeRank(type) {
    return type === "motor" ? 0 : type === "nonmotor" ? 1 : 2
}

function typeLabel(type) {
    return type === "motor" ? "机动车" : type === "nonmotor" ? "非机动车" : "行人"
}

function rowKey(type, objectId) {
    return type + "\n" + objectId
}

function typeOf(participantType) {
    var type = participantType || "pedestrian"
    return type === "motor" || type === "nonmotor" ? type : "pedestrian"
}

// The rows of a preview that sends one row per object (a large file's
// points stay with the host).
function objectRows(objects) {
    var order = []
    for (var i = 0; i < objects.length; ++i) {
        var object = objects[i]
        var type = typeOf(object.participantType)
        order.push({ key: rowKey(type, String(object.objectId)), participantType: type,
                     objectId: String(object.objectId), pointCount: Number(object.pointCount),
                     startTime: Number(object.firstTimeMs) / 1000, endTime: Number(object.lastTimeMs) / 1000,
                     length: Number(object.pathLengthMeters), first: i })
    }
    return order
}

// One row per object of the preview's records, motor first, then
// non-motor, then the rest (pedestrians), each in order of first record.
function resultRows(preview, modes) {
    var records = (preview && preview.records) || []
    var groups = {}
    var order = preview && preview.objects ? objectRows(preview.objects) : []
    for (var i = 0; i < records.length; ++i) {
        var record = records[i]
        var type = typeOf(record.participantType)
        var key = rowKey(type, String(record.objectId))
        var group = groups[key]
        var x = Number(record.x)
        var y = Number(record.y)
        if (!group) {
            group = { key: key, participantType: type, objectId: String(record.objectId), pointCount: 0,
                      startTime: Number(record.timeMs) / 1000, endTime: 0, length: 0, lastX: x, lastY: y,
                      first: order.length }
            groups[key] = group
            order.push(group)
        } else {
            group.length += Math.sqrt((x - group.lastX) * (x - group.lastX) + (y - group.lastY) * (y - group.lastY))
            group.lastX = x
            group.lastY = y
        }
        group.pointCount += 1
        group.endTime = Number(record.timeMs) / 1000
    }
    order.sort(function(a, b) {
        var rank = typeRank(a.participantType) - typeRank(b.participantType)
        return rank !== 0 ? rank : a.first - b.first
    })
    for (var j = 0; j < order.length; ++j)
        order[j].executionMode = (modes && modes[order[j].key]) || "trajectory_follow"
    return order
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

function payload(state, rows) {
    var modes = []
    for (var i = 0; i < rows.length; ++i)
        modes.push({ participantType: rows[i].participantType, objectId: rows[i].objectId,
                     executionMode: rows[i].executionMode })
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
        trajectoryModes: modes,
        batchName: batchNameOf(state.sourceFilePath),
        applyMode: "append"
    }
}
