#pragma once

class QQuickWindow;
class TrovaAutoStartupController;

// The switch a start-up benchmark reads the product's frames by: with
// TROVA_AUTO_FRAME_MARKS set, the workbench prints "first-frame" on standard
// output once its view has drawn a frame, and "workspace-frame" once it has
// drawn one with a project's workspace shown. Without it, nothing happens.
namespace TrovaAutoFrameMarks {

void watch(QQuickWindow *view, const TrovaAutoStartupController *startup);

} // namespace TrovaAutoFrameMarks
