"""The signature strings that the plug-in types register, as their classes
spell them: the constructor's, then one per method, in order of name."""

QSTRING_DEFAULT = 'QString()'
KEY_EVENT = 'event:PySide2.QtGui.QKeyEvent'
MOUSE_EVENT = 'event:PySide2.QtGui.QMouseEvent'

CONSTRUCTORS = {
    'TrovaPlugin': 'trovaauto.TrovaPlugin(self,name:QString="defaultPlugin",description:QString={q},'
                   'category:QString={q},version:QString={q},uuid:QString={q})'.format(q=QSTRING_DEFAULT),
}

TROVA_PLUGIN = [
    'callMethod(self,methodName:QString,params:QList[void])', 'category(self)->QString',
    'corvexConfig(self)->QJsonObject', 'corvexDir(self)->QString', 'customerNet(self)->trovaauto.CustomerNet',
    'customerSimulator(self)->trovaauto.CustomerSimulator', 'description(self)->QString', 'enableActions(self)',
    'init(self)', 'isPlugin()->bool', 'library(self)->QString', 'name(self)->QString',
    'pluginFileBaseName(self)->QString', 'pluginFileName(self)->QString', 'pluginFileSuffix(self)->QString',
    'projName(self)->QString', 'setConfigProperty(self,key:QString,value:PySide2.QtCore.QJsonValue)',
    'setCorvexConfig(self,obj:QJsonObject)', 'setCorvexDir(self,dir:QString)', 'setIsPlugin(isPlugin:bool)',
    'setLibrary(self,lib:QString)', 'setWorkspace(self,workspace:QString)', 'unEnableActions(self)',
    'unload(self)', 'uuid(self)->QString', 'version(self)->QString', 'workspace(self)->QString',
]
CORVEX_FACTORY = [
    'build(self,pPlugin:trovaauto.TrovaPlugin,jsonConfig:QJsonObject=QJsonObject())->trovaauto.TrovaInterface',
]
CUSTOMER_NET = [
    'afterLinkVertexMove(self,pILink:trovaauto.ILink,vertexIndex:int,pressPoint:PySide2.QtCore.QPointF,'
    'releasePoint:PySide2.QtCore.QPointF)',
    'afterLoadNet(self)', 'afterViewKeyPressEvent(self,{k})', 'afterViewKeyReleaseEvent(self,{k})',
    'afterViewMouseDoubleClickEvent(self,{m})', 'afterViewMouseMoveEvent(self,{m})',
    'afterViewMousePressEvent(self,{m})', 'afterViewMouseReleaseEvent(self,{m})',
    'afterViewResizeEvent(self,event:PySide2.QtGui.QResizeEvent)', 'afterViewScrollContentsBy(self,dx:int,dy:int)',
    'afterViewWheelEvent(self,event:PySide2.QtGui.QWheelEvent)', 'beforeLoadNet(self)',
    'connectorAreaBrushColor(self,connAreaId:long,color:PySide2.QtGui.QColor)->bool',
    'curvatureMinDist(self,itemType:int,itemId:long,minDist:qreal)->bool',
    'curvaturePrecision(self,itemType:int,itemId:long,extend1:qreal,extend2:qreal,precision:qreal)->bool',
    'customerTableDDL(self)->QMap[QString, QString]', 'deleteCustomerData(self)', 'insertCustomerData(self)',
    'isDrawLaneCenterLine(self,laneId:long)->bool', 'isDrawLinkCenterLine(self,linkId:long)->bool',
    'isDrawLinkCorner(self,linkId:long)->bool', 'isPermitForCustDraw(self)->bool',
    'labelNameAndFont(self,itemType:int,itemId:long,outPropName:int,outFontSize:qreal)',
    'laneBrushAndPen(self,laneId:long,brush:PySide2.QtGui.QBrush,pen:PySide2.QtGui.QPen)->bool',
    'laneBrushColor(self,laneId:long,color:PySide2.QtGui.QColor)->bool', 'laneType(self,lType:QList[QString])->bool',
    'linkBrushColor(self,linkId:long,color:PySide2.QtGui.QColor)->bool',
    'linkBuildGLanes(self,pILink:trovaauto.ILink)->bool', 'linkType(self,lType:QList[QString])->bool',
    'netFileSuffix(self,suffix:QString)->bool', 'paint(self,itemType:int,itemId:long,painter:PySide2.QtGui.QPainter)->bool',
    'paintLaneObject(self,pILaneObj:trovaauto.ILaneObject,painter:PySide2.QtGui.QPainter)->bool',
]
REF_MEMBERS = [
    'ref_curvatureMinDist(self,itemType:int,itemId:long,ref_minDist:trovaauto.objreal)->bool',
    'ref_curvaturePrecision(self,itemType:int,itemId:long,ref_extend1:trovaauto.objreal,'
    'ref_extend2:trovaauto.objreal,ref_precision:trovaauto.objreal)->bool',
    'ref_labelNameAndFont(self,itemType:int,itemId:long,ref_outPropName:trovaauto.objint,'
    'ref_outFontSize:trovaauto.objreal)',
    'ref_netFileSuffix(self,ref_suffix:trovaauto.objstring)->bool',
]

METHODS = {
    'TrovaPlugin': TROVA_PLUGIN,
    'CorvexFactory': CORVEX_FACTORY,
    'CustomerNet': CUSTOMER_NET,
    'PyCustomerNet': CUSTOMER_NET + REF_MEMBERS,
}


def method_names(name):
    return sorted(text.split('(')[0] for text in METHODS[name])


def signatures(name):
    """The texts that trovaauto.<name> registers."""
    constructor = CONSTRUCTORS.get(name, 'trovaauto.{}(self)'.format(name))
    methods = (text.format(k=KEY_EVENT, m=MOUSE_EVENT) for text in METHODS[name])
    return [constructor] + sorted('trovaauto.{}.{}'.format(name, text) for text in methods)
