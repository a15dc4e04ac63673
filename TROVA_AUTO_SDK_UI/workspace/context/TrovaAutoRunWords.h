#pragma once

#include <QString>

// The run's state words, which the workspace page compares with too
// (AutoStateWords): "SimIdle", a running or paused preview or live run, and
// the stopping states.
namespace TrovaAutoRunWords {

inline constexpr char Idle[] = "SimIdle";
inline constexpr char PreviewRunning[] = "PreviewRunning";
inline constexpr char PreviewPaused[] = "PreviewPaused";
inline constexpr char PreviewStopping[] = "PreviewStopping";
inline constexpr char LiveRunning[] = "LiveRunning";
inline constexpr char LivePaused[] = "LivePaused";
inline constexpr char LiveStopping[] = "LiveStopping";

// A running or paused run.
inline bool isRun(const QString &state)
{
    return state == QLatin1String(LiveRunning) || state == QLatin1String(LivePaused)
           || state == QLatin1String(PreviewRunning) || state == QLatin1String(PreviewPaused);
}

} // namespace TrovaAutoRunWords
