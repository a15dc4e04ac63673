.pragma library

// The cells of one trigger TTC row: names, seconds, the status word's
// text, tone and tool tip.

var reasons = {
    "ego_eta_unavailable": "暂时无法预测主车到达时间。",
    "dynamics_acceleration_limit": "已达到背景车最大加速度。",
    "dynamics_deceleration_limit": "已达到背景车最大减速度。",
    "target_background_eta_nonpositive": "按当前距离和速度无法在目标时刻到达。",
    "third_party_safety_limit": "为保护其他交通参与者，背景车速度受到限制。",
    "background_path_ended_before_interaction_complete": "背景路径已结束，双方未形成完整的实际 TTC。"
}

function name(item) {
    var text = item && item.name !== undefined ? String(item.name) : ""
    return text.length > 0 ? text : "未命名触发器"
}

function isFiniteNumber(value) {
    return typeof value === "number" && isFinite(value)
}

function seconds(value) {
    return value.toFixed(2) + " s"
}

function target(item) {
    return isFiniteNumber(item.targetTtcSeconds) ? seconds(item.targetTtcSeconds) : "—"
}

function current(item) {
    return item.currentTtcAvailable === true && isFiniteNumber(item.currentTtcSeconds)
            ? seconds(item.currentTtcSeconds) : "无冲突"
}

function actual(item) {
    return item.actualTtcAvailable === true && isFiniteNumber(item.actualTtcSeconds)
            ? seconds(item.actualTtcSeconds) : "待计算"
}

function reason(item) {
    return reasons[String(item.statusMessage || "")] || ""
}

// { text, tone, tip }: tone is "muted", "warning", "success", "cyan" or "danger".
function status(item) {
    var word = String(item.status || "")
    var why = reason(item)
    switch (word) {
    case "waiting_gate":
        return { text: "等待开始", tone: "muted", tip: "尚未到设置的开始时机。" }
    case "waiting_ego":
        return { text: "等待主车", tone: "muted", tip: "主车暂时无法预测或已停车，背景车正在等待。" }
    case "searching":
        return { text: "计算中", tone: "muted", tip: "正在预测两车可能相遇的位置。" }
    case "unreachable":
        if (item.statusMessage === "background_path_ended_before_interaction_complete")
            return { text: "未达成", tone: "warning", tip: why }
        return { text: "尽力控制", tone: "warning", tip: why || "当前条件下难以命中目标，背景车仍在尽力调整。" }
    case "limited":
        return { text: "控制受限", tone: "warning", tip: why || "背景车控制受到限制，实际 TTC 可能偏离目标值。" }
    case "controlling":
        return { text: "控制中", tone: "success", tip: "正在按目标 TTC 调整背景车速度。" }
    case "completed":
        return { text: "已完成", tone: "cyan",
                 tip: item.actualTtcAvailable === true ? "本次交互已完成。" : "本次控制已完成。" }
    case "error":
        return { text: "错误", tone: "danger", tip: why || "触发器运行异常，请查看操作日志。" }
    }
    return { text: "准备中", tone: "muted", tip: why }
}
