#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"

#include <QDateTime>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

using namespace TrovaAutoHostProtocol;

namespace {

QString hex(const void *pointer)
{
    return QString::number(reinterpret_cast<quintptr>(pointer), 16);
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString transformTerms(const QTransform &t)
{
    QStringList terms;
    for (qreal value : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        terms << QString::number(value, 'g', 12);
    return terms.join(QLatin1Char(','));
}

// Visible, updates enabled, native, created, mapped; all 0 without a widget.
QStringList widgetState(const QWidget *widget)
{
    return {flag(widget && widget->isVisible()), flag(widget && widget->updatesEnabled()),
            flag(widget && widget->testAttribute(Qt::WA_NativeWindow)),
            flag(widget && widget->testAttribute(Qt::WA_WState_Created)),
            flag(widget && widget->testAttribute(Qt::WA_Mapped))};
}

} // namespace

TrovaAutoNativeCanvasHost::TrovaAutoNativeCanvasHost(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("trovaAutoNativeCanvasHost"));
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_StyledBackground);
    applyTheme();
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    hide();
}

TrovaAutoNativeCanvasHost::~TrovaAutoNativeCanvasHost()
{
    clearOverlays();
    if (QGraphicsView *view = detachGraphicsView()) {
        // The view belongs to the host window: it must not die with this
        // widget, even when nobody took it back in time.
        view->setParent(nullptr);
        qCritical("TROVA DUDA native host destroyed while GraphicsView was still attached.");
    }
}

void TrovaAutoNativeCanvasHost::setLightTheme(bool light)
{
    if (mLightTheme == light)
        return;
    mLightTheme = light;
    applyTheme();
}

QString TrovaAutoNativeCanvasHost::canvasColour() const
{
    return mLightTheme ? QStringLiteral("#ffffff") : QStringLiteral("#06111d");
}

void TrovaAutoNativeCanvasHost::applyTheme()
{
    setStyleSheet(QStringLiteral("#trovaAutoNativeCanvasHost{background:%1;border:0;}").arg(canvasColour()));
    QGraphicsView *view = mAttachedView;
    if (!view || !view->scene())
        return;
    view->setProperty(ViewProperty::LightTheme, mLightTheme);
    applyCanvasLook(view);
    const QList<QGraphicsItem *> items = view->scene()->items();
    for (QGraphicsItem *item : items)
        item->update();
    view->viewport()->update();
}

void TrovaAutoNativeCanvasHost::applyCanvasLook(QGraphicsView *view)
{
    view->setStyleSheet(QStringLiteral("QGraphicsView{border:0;background:%1;}").arg(canvasColour()));
    view->scene()->setBackgroundBrush(QColor(canvasColour()));
    view->resetCachedContent();
    view->scene()->update();
}

bool TrovaAutoNativeCanvasHost::attachGraphicsView(QObject *candidate, QString *errorText)
{
    const auto refuse = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    auto *view = qobject_cast<QGraphicsView *>(candidate);
    if (!view || !view->scene()) {
        qWarning("TROVA DUDA rejected invalid native GraphicsView: 0x%s", qUtf8Printable(hex(candidate)));
        return refuse(QStringLiteral("Corvex 返回的中心画布 View 或 Scene 无效。"));
    }
    if (view == mAttachedView) {
        show();
        logCanvasState(QStringLiteral("attach.reused"));
        return true;
    }
    if (mAttachedView) {
        qWarning("TROVA DUDA native host rejected a second GraphicsView.");
        return refuse(QStringLiteral("DUDA 原生宿主已承载另一个 GraphicsView。"));
    }
    ++mAttachCount;
    logCanvasState(QStringLiteral("attach.begin"), view);
    if (!QMetaObject::invokeMethod(view, ViewMember::PrepareCanvas, Qt::DirectConnection)) {
        qCritical("TROVA DUDA GraphicsView does not provide trovaAutoPrepareCanvas.");
        return refuse(QStringLiteral("Corvex GraphicsView 缺少 DUDA 画布初始化接口。"));
    }
    const qreal scale = view->property(ViewProperty::SceneScale).toReal();
    if (!(scale > 0)) {
        qCritical("TROVA DUDA GraphicsView returned an invalid scene scale: %g", scale);
        return refuse(QStringLiteral("Corvex GraphicsView 未提供有效的路网比例尺。"));
    }
    view->setProperty(ViewProperty::LightTheme, mLightTheme);
    if (!QMetaObject::invokeMethod(view, ViewMember::SetVisualProfile, Qt::DirectConnection, Q_ARG(bool, true))) {
        qCritical("TROVA DUDA GraphicsView does not provide trovaAutoSetVisualProfile.");
        return refuse(QStringLiteral("Corvex GraphicsView 缺少 DUDA 视觉配置接口。"));
    }

    mAttachedView = view;
    mSavedState.sceneBackground = view->scene()->backgroundBrush();
    mSavedState.styleSheet = view->styleSheet();
    mSavedState.horizontalPolicy = view->horizontalScrollBarPolicy();
    mSavedState.verticalPolicy = view->verticalScrollBarPolicy();
    mSavedState.dragMode = view->dragMode();
    mSavedState.interactive = view->isInteractive();
    mSavedState.mouseTracking = view->hasMouseTracking();
    mSavedState.viewportCursor = view->viewport()->cursor();
    mSavedState.viewportFocusPolicy = view->viewport()->focusPolicy();

    view->hide();
    view->setParent(this);
    layout()->addWidget(view);
    view->setInteractive(false);
    view->setDragMode(QGraphicsView::NoDrag);
    view->setMouseTracking(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyCanvasLook(view);
    view->viewport()->setFocusPolicy(Qt::StrongFocus);
    view->viewport()->setCursor(Qt::ArrowCursor);
    view->viewport()->setFocus(Qt::OtherFocusReason);

    view->show();
    show();
    raise();
    view->viewport()->update();
    emit zoomPercentChanged(int(std::floor(view->transform().m11() * 100 + 0.5)));
    logCanvasState(QStringLiteral("attach.end"));
    qInfo("TROVA DUDA attached native GraphicsView: 0x%s scene 0x%s", qUtf8Printable(hex(view)),
          qUtf8Printable(hex(view->scene())));
    return true;
}

QGraphicsView *TrovaAutoNativeCanvasHost::detachGraphicsView()
{
    QGraphicsView *view = mAttachedView;
    if (!view)
        return nullptr;
    logCanvasState(QStringLiteral("detach.begin"));
    clearOverlays();
    view->hide();
    if (!QMetaObject::invokeMethod(view, ViewMember::SetVisualProfile, Qt::DirectConnection, Q_ARG(bool, false)))
        qCritical("TROVA DUDA GraphicsView does not provide trovaAutoSetVisualProfile while detaching.");

    view->setInteractive(mSavedState.interactive);
    view->setDragMode(QGraphicsView::DragMode(mSavedState.dragMode));
    view->setMouseTracking(mSavedState.mouseTracking);
    view->setHorizontalScrollBarPolicy(mSavedState.horizontalPolicy);
    view->setVerticalScrollBarPolicy(mSavedState.verticalPolicy);
    view->setStyleSheet(mSavedState.styleSheet);
    if (view->scene())
        view->scene()->setBackgroundBrush(mSavedState.sceneBackground);
    view->setProperty(ViewProperty::LightTheme, false);
    view->viewport()->setCursor(mSavedState.viewportCursor);
    view->viewport()->setFocusPolicy(mSavedState.viewportFocusPolicy);
    if (!QMetaObject::invokeMethod(view, ViewMember::RestoreCanvasInput, Qt::DirectConnection))
        qCritical("TROVA DUDA GraphicsView does not provide trovaAutoRestoreCanvasInput.");

    view->resetCachedContent();
    if (view->scene())
        view->scene()->update();
    layout()->removeWidget(view);
    logCanvasState(QStringLiteral("detach.end"));
    mAttachedView = nullptr;
    hide();
    qInfo("TROVA DUDA detached native GraphicsView: 0x%s scene 0x%s", qUtf8Printable(hex(view)),
          qUtf8Printable(hex(view->scene())));
    return view;
}

bool TrovaAutoNativeCanvasHost::hasGraphicsView() const
{
    return !mAttachedView.isNull();
}

void TrovaAutoNativeCanvasHost::clearOverlays()
{
    // The workbench draws no overlay into the host's scene yet: there is
    // nothing to remove.
}

void TrovaAutoNativeCanvasHost::recoverVisibility()
{
    if (!isVisible() || !mAttachedView)
        return;
    QWidget *viewport = mAttachedView->viewport();
    if (mAttachedView->isVisible() && (!viewport || viewport->isVisible()))
        return;
    mAttachedView->show();
    if (viewport) {
        viewport->show();
        viewport->update();
    }
    mAttachedView->update();
}

void TrovaAutoNativeCanvasHost::logCanvasState(const QString &event, QGraphicsView *view) const
{
    if (!view)
        view = mAttachedView;
    const QWidget *top = window();
    const QWindow *topHandle = top ? top->windowHandle() : nullptr;
    QString message = QStringLiteral("%1 event=%2 attach=%3 zoom=%4 host=0x%5 hostWindow=0x%6 hostWindowVisible=%7 "
                                     "hostWindowExposed=%8")
                          .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                               event, QString::number(mAttachCount), QString::number(mZoomCount), hex(this),
                               hex(top), flag(top && top->isVisible()), flag(topHandle && topHandle->isExposed()));
    if (view) {
        const QWidget *viewport = view->viewport();
        const QWidget *viewWindow = view->window();
        const QWindow *viewHandle = viewWindow ? viewWindow->windowHandle() : nullptr;
        const QStringList viewFlags = widgetState(view);
        const QStringList portFlags = widgetState(viewport);
        message += QStringLiteral(" view=0x%1 scene=0x%2 parent=0x%3 viewWindow=0x%4 viewWindowVisible=%5 "
                                  "viewWindowExposed=%6 viewVisible=%7 viewUpdates=%8 viewNative=%9 viewCreated=%10 "
                                  "viewMapped=%11 viewport=0x%12 viewportClass=%13 viewportVisible=%14 "
                                  "viewportUpdates=%15 viewportNative=%16 viewportCreated=%17 viewportMapped=%18 "
                                  "viewSize=%19x%20 viewportSize=%21x%22 transform=[%23] viewportTransform=[%24] "
                                  "scroll=[%25,%26] anchor=%27 updateMode=%28 cacheMode=%29")
                       .arg(hex(view), hex(view->scene()), hex(view->parentWidget()), hex(viewWindow),
                            flag(viewWindow && viewWindow->isVisible()), flag(viewHandle && viewHandle->isExposed()),
                            viewFlags.at(0), viewFlags.at(1), viewFlags.at(2), viewFlags.at(3), viewFlags.at(4),
                            hex(viewport),
                            viewport ? QString::fromLatin1(viewport->metaObject()->className())
                                     : QStringLiteral("null"),
                            portFlags.at(0), portFlags.at(1), portFlags.at(2), portFlags.at(3), portFlags.at(4),
                            QString::number(view->width()), QString::number(view->height()),
                            QString::number(viewport ? viewport->width() : 0),
                            QString::number(viewport ? viewport->height() : 0), transformTerms(view->transform()),
                            transformTerms(view->viewportTransform()),
                            QString::number(view->horizontalScrollBar()->value()),
                            QString::number(view->verticalScrollBar()->value()),
                            QString::number(int(view->transformationAnchor())),
                            QString::number(int(view->viewportUpdateMode())),
                            QString::number(int(view->cacheMode())));
    }
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("canvas.zoom"), message);
}
