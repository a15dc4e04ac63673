// A start of the workbench's start page in a runtime directory, for the
// fault-injection test: it prints each step of the demo synchronisation as
// "step <name>" and, at the step it is told to stop at (a number counting
// from 1, or a name), prints "stopped at <name>" and waits to be killed.
//
//     demosyncchild <runtime directory> <step to stop at, or "never">

#include "TrovaAutoDemoSync.h"
#include "TrovaAutoStartupController.h"

#include <QCoreApplication>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    app.setProperty("trovaAutoRuntimeDirectory", arguments.at(1));
    app.setProperty("trovaAutoWorkspaceDirectory", arguments.at(1));
    const QString stopAt = arguments.at(2);

    QTextStream out(stdout);
    int reached = 0;
    TrovaAutoDemoSync::setStepObserver([&](const QString &step) {
        ++reached;
        out << "step " << step << '\n';
        if (stopAt == step || stopAt == QString::number(reached)) {
            out << "stopped at " << step << '\n';
            out.flush();
            for (;;)
                pause();
        }
        out.flush();
    });
    TrovaAutoStartupController controller;
    out << "rows " << controller.demoProjects().size() << '\n' << "error " << controller.errorText() << '\n';
    return controller.errorText().isEmpty() ? 0 : 1;
}
