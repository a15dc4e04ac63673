#pragma once

#include "TrovaAutoDemoCatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// The demo file names of the package, in catalog order.
inline const QStringList kDemoFileNames{"上海某测试场.trova", "十字交叉口.trova", "无信控交叉口.trova", "环岛.trova",
                                        "高速.trova"};

// A runtime directory of its own, so that its Demos/ is the demo directory.
struct DemoFixture
{
    DemoFixture()
    {
        qApp->setProperty("trovaAutoRuntimeDirectory", runtime.path());
        qApp->setProperty("trovaAutoWorkspaceDirectory", runtime.path());
    }

    // A runtime directory only child processes work in: the test's own
    // stays as it is, so that fixtures can be made on several threads.
    struct ForChildren
    {
    };
    explicit DemoFixture(ForChildren) { }

    QString demos() const { return runtime.filePath(QStringLiteral("Demos")); }
    QString demoFile(const QString &name) const { return QDir(demos()).filePath(name); }
    QString stage() const { return demoFile(QStringLiteral(".trova-auto-demo-stage")); }
    QString record() const { return demoFile(QStringLiteral(".trova-auto-demo-state.json")); }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Everything below `folder`: files with their permissions and bytes,
    // folders and links.
    static QMap<QString, QByteArray> tree(const QString &folder)
    {
        QMap<QString, QByteArray> entries;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const QString name = QDir(folder).relativeFilePath(info.filePath());
            if (info.isSymLink())
                entries.insert(name, "link to " + info.symLinkTarget().toUtf8());
            else if (info.isDir())
                entries.insert(name, "folder");
            else
                entries.insert(name, QByteArray::number(int(info.permissions()), 16) + ' ' + read(info.filePath()));
        }
        return entries;
    }

    // Whether every demo of the package lies in the demo directory as packaged.
    bool demosAsPackaged() const
    {
        for (const TrovaAutoDemoCatalogEntry &entry : demoCatalog().entries) {
            if (read(demoFile(entry.fileName)) != read(demoResourcePath(entry)))
                return false;
        }
        return true;
    }

    QTemporaryDir runtime;
};
