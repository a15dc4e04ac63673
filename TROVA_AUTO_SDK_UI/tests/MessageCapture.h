/*
 * Swaps in a Qt message handler for the lifetime of an object and stores what arrives in a list
 * that tests can query. The handler is a static function without an object of its own, so it finds
 * the list through sActive; that leaves room for one living capture at a time.
 */
#pragma once

#include <QPair>
#include <QStringList>
#include <QtGlobal>

// Collects the Qt messages (the diagnostics) written while it lives.
class MessageCapture
{
public:
    MessageCapture()
    {
        // Set before the handler is installed, so that the first message already finds its list;
        // the destructor undoes the two in reverse.
        sActive = this;
        mPrevious = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(mPrevious);
        sActive = nullptr;
    }
    // A copy would put the previous handler back a second time.
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QList<QPair<QtMsgType, QString>> messages;

    // The messages of that type that start with the prefix.
    QStringList of(QtMsgType type, const QString &prefix = QString()) const
    {
        QStringList found;
        for (const auto &message : messages) {
            // The default empty prefix matches each message of the type.
            if (message.first == type && message.second.startsWith(prefix))
                found << message.second;
        }
        return found;
    }
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const auto &message : messages)
            n += message.second.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    // Messages are not passed on to mPrevious, so they do not reach the usual output while
    // captured.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (sActive)
            sActive->messages.append({type, message});
    }

    static inline MessageCapture *sActive = nullptr;
    QtMessageHandler mPrevious = nullptr;
};
