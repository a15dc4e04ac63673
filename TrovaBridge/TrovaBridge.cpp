#include "TrovaBridge.h"

#include "AsyncExecutionDispatcher.h"
#include "BridgeConfig.h"
#include "BridgeSrcPluginHandler.h"
#include "IBridgeSourcePlugin.h"

#include <QMetaMethod>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <utility>

std::atomic<long> TrovaBridge::mLatestPluginId{0};

namespace {

// Numbers the handler threads of all bridges of the process.
std::atomic<long> gHandlerCounter{0};

const char *const gRecvMessageSignature = "slotRecvMessageFromBridge(QString,QByteArray,QString)";

} // namespace

TrovaBridge::TrovaBridge()
{
    // Known by name before the first plug-in is connected: a queued message
    // of an unknown type would be dropped.
    qRegisterMetaType<std::shared_ptr<void>>("std::shared_ptr<void>");
    std::atomic_store(&gpAsyncExecutionDispatcher, std::make_shared<AsyncExecutionDispatcher>());
}

TrovaBridge::~TrovaBridge()
{
    blockSignals(true);
    std::vector<BridgeSrcPluginHandler *> handlers;
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        handlers.swap(mSrcPluginHandlers);
        for (const auto &entry : mSrcPluginInfos)
            entry.second->mpPlugin->blockSignals(true);
    }
    // A slot still running keeps the bridge's tables in use until its thread
    // has ended.
    for (BridgeSrcPluginHandler *handler : handlers) {
        // Read before the handler is scheduled: its thread may delete it at once.
        QThread *thread = handler->mpThread;
        handler->deleteLater();
        if (!thread)
            continue;
        thread->quit();
        if (thread == QThread::currentThread()) {
            // Destroyed by a flow on this very thread, which cannot wait for
            // itself: it ends once that flow has returned.
            connect(thread, &QThread::finished, thread, &QObject::deleteLater);
            continue;
        }
        thread->wait();
        thread->deleteLater();
    }
    std::unordered_map<long, BridgeSourcePluginInfo *> infos;
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        infos.swap(mSrcPluginInfos);
        mSrcPluginIds.clear();
    }
    for (const auto &entry : infos) {
        IBridgeSourcePlugin *plugin = entry.second->mpPlugin;
        delete entry.second;
        plugin->deleteLater();
    }
    mpCustomerBridge.reset();
}

bool TrovaBridge::init()
{
    if (!ITrovaBridge::init())
        return false;
    const int count = std::max(1, int(gBridgeConfig.mSrcPluginHandlerCount));
    for (int i = 0; i < count; ++i) {
        auto *handler = new BridgeSrcPluginHandler(this);
        auto *thread = new QThread;
        handler->mpThread = thread;
        thread->setObjectName(QStringLiteral("BridgeSrcPluginHandler%1").arg(++gHandlerCounter));
        thread->start();
        handler->moveToThread(thread);
        std::unique_lock<std::shared_mutex> lock(mLock);
        mSrcPluginHandlers.push_back(handler);
    }
    return true;
}

long TrovaBridge::registerSrcPlugin(IBridgeSourcePlugin *plugin, const BridgeFlowBuilder &flowBuilder)
{
    if (!plugin)
        return NullPlugin;
    if (!flowBuilder)
        return EmptyFlowBuilder;

    std::unique_lock<std::shared_mutex> lock(mLock);
    // A second registration would connect the signals twice and file the
    // sessions under an id the plug-in no longer reports.
    if (mSrcPluginIds.count(plugin))
        return AlreadyRegistered;
    const long limit = gBridgeConfig.mMaxSrcPluginCount;
    if (limit >= 0 && mSrcPluginInfos.size() >= size_t(limit))
        return PluginLimitReached;
    if (mSrcPluginHandlers.empty())
        return NoHandlerThread;

    const long id = ++mLatestPluginId;
    plugin->setPluginId(id);
    mSrcPluginIds.emplace(plugin, id);
    mSrcPluginInfos.emplace(id, new BridgeSourcePluginInfo(plugin, flowBuilder));

    BridgeSrcPluginHandler *handler = mSrcPluginHandlers[size_t(id) % mSrcPluginHandlers.size()];
    connect(plugin, &IBridgeSourcePlugin::signalNewSession, handler, &BridgeSrcPluginHandler::slotNewSession);
    connect(plugin, &IBridgeSourcePlugin::signalNewMessage, handler, &BridgeSrcPluginHandler::slotNewMessage);
    connect(plugin, &IBridgeSourcePlugin::signalNewSessionWithMessage, handler,
            &BridgeSrcPluginHandler::slotNewSessionWithMessage);
    connect(plugin, &IBridgeSourcePlugin::signalSessionClosed, handler,
            &BridgeSrcPluginHandler::slotSessionClosed);
    return id;
}

bool TrovaBridge::bindFlowBuilder(long id, BridgeFlowBuilder flowBuilder)
{
    // The old builder goes after the locks: its captures may run code.
    BridgeFlowBuilder previous;
    std::shared_lock<std::shared_mutex> lock(mLock);
    const auto it = mSrcPluginInfos.find(id);
    if (it == mSrcPluginInfos.end())
        return false;
    std::lock_guard<std::mutex> recordLock(it->second->mLock);
    previous = std::exchange(it->second->mFlowBuilder, std::move(flowBuilder));
    return true;
}

bool TrovaBridge::sendMessageToSrcPlugin(long id, const QString &sessionId, QByteArray &&data,
                                         const QString &text)
{
    return invokeRecvMessage(id, sessionId, data, text);
}

bool TrovaBridge::sendMessageToSrcPlugin(long id, const QString &sessionId, const QByteArray &data,
                                         const QString &text)
{
    return invokeRecvMessage(id, sessionId, data, text);
}

bool TrovaBridge::invokeRecvMessage(long id, const QString &sessionId, const QByteArray &data,
                                    const QString &text)
{
    std::shared_lock<std::shared_mutex> lock(mLock);
    const auto it = mSrcPluginInfos.find(id);
    if (it == mSrcPluginInfos.end())
        return false;
    IBridgeSourcePlugin *plugin = it->second->mpPlugin;
    // Found once and invoked directly: invokeMethod would look it up again,
    // and warn of a missing slot where the bridge writes no log.
    const QMetaObject *metaObject = plugin->metaObject();
    const int index = metaObject->indexOfMethod(gRecvMessageSignature);
    if (index < 0)
        return false;
    // A plug-in of this thread runs the slot now and may call the bridge, so
    // the lock goes first; it cannot be released meanwhile, since that takes
    // this thread's event loop. For another thread the call is only posted,
    // under the lock, before the plug-in can be scheduled for release.
    if (plugin->thread() == QThread::currentThread())
        lock.unlock();
    return metaObject->method(index).invoke(plugin, Qt::AutoConnection, Q_ARG(QString, sessionId),
                                            Q_ARG(QByteArray, data), Q_ARG(QString, text));
}

long TrovaBridge::getSrcPluginId(IBridgeSourcePlugin *plugin)
{
    std::shared_lock<std::shared_mutex> lock(mLock);
    const auto it = mSrcPluginIds.find(plugin);
    return it == mSrcPluginIds.end() ? -1 : it->second;
}

BridgeSourcePluginInfo *TrovaBridge::getSrcPluginInfo(long id)
{
    std::shared_lock<std::shared_mutex> lock(mLock);
    const auto it = mSrcPluginInfos.find(id);
    return it == mSrcPluginInfos.end() ? nullptr : it->second;
}

QSharedPointer<IBridgeFlow> TrovaBridge::getFlow(long id, const QString &sessionId, long flowId)
{
    std::shared_lock<std::shared_mutex> lock(mLock);
    const auto info = mSrcPluginInfos.find(id);
    if (info == mSrcPluginInfos.end())
        return {};
    std::lock_guard<std::mutex> recordLock(info->second->mLock);
    const auto session = info->second->mSessions.constFind(sessionId);
    if (session == info->second->mSessions.constEnd())
        return {};
    const auto &flows = session.value()->mFlows;
    const auto flow = flows.find(flowId);
    return flow == flows.end() ? QSharedPointer<IBridgeFlow>() : flow->second;
}

std::shared_ptr<ICustomerBridge> TrovaBridge::getCustomerBridge() const
{
    return mpCustomerBridge;
}

std::shared_ptr<TrovaBridge> TrovaBridge::GlobalInstance()
{
    return std::dynamic_pointer_cast<TrovaBridge>(std::atomic_load(&gpTrovaBridge));
}
