#pragma once

#include "TrovaAutoWorkspaceController.h"
#include "WorkspaceFixture.h"
#include "host/HostLinkFixture.h"

#include <QAbstractItemModel>
#include <QStringList>

#include <functional>

// A workspace controller on a project-open service with a project open
// through the scriptable host window. `prepare` sets up the host before the
// project opens.
struct WorkspaceOnHost
{
    explicit WorkspaceOnHost(const std::function<void(ScriptedHostWindow &)> &prepare = {})
    {
        link.shell->show();
        if (prepare)
            prepare(*link.host);
        controller.setProjectOpenService(link.service.data());
        opened = link.openProject();
        controller.handleProjectSwitched(link.service->currentSnapshot().projectPath);
    }

    // The command keys the host received, in order.
    QStringList sent() const
    {
        QStringList keys;
        for (const auto &command : qAsConst(link.host->commands))
            keys << command.first;
        return keys;
    }

    // The operation log's rows as "title/result", or "title/result/detail".
    QStringList rows(bool withDetail = false)
    {
        QAbstractItemModel *log = controller.operationLogModel();
        QStringList rows;
        for (int row = 0; row < log->rowCount(); ++row) {
            QStringList fields{log->data(log->index(row, 0), Qt::UserRole + 2).toString(),
                               log->data(log->index(row, 0), Qt::UserRole + 4).toString()};
            if (withDetail)
                fields << log->data(log->index(row, 0), Qt::UserRole + 5).toString();
            rows << fields.join(QLatin1Char('/'));
        }
        return rows;
    }

    // The payload of the command the host received at the index.
    QVariantMap payload(int index) const { return link.host->commands.value(index).second; }
    QString lastRow() { return rows(true).last(); }
    int rowCount() { return rows().size(); }
    void answer(const QString &key, const QVariantMap &answer) { link.host->answers.insert(key, answer); }

    HostLinkFixture link;
    TrovaAutoWorkspaceController controller;
    bool opened = false;
};

// A workspace with the fixture's library open; the host's journal starts
// empty.
struct LibraryOnHost : WorkspaceOnHost
{
    LibraryOnHost()
    {
        controller.refreshFromWorkspaceSnapshot(WorkspaceFixture::snapshot(WorkspaceFixture::library()));
        link.host->commands.clear();
        link.host->journal.clear();
    }
};
