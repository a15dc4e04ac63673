<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CustomerTables</name>
    <message>
        <source>the table &quot;%1&quot; is one of the network&apos;s own</source>
        <translation>表“%1”是路网自身的表</translation>
    </message>
    <message>
        <source>the index &quot;%1&quot; is on the network&apos;s own table &quot;%2&quot;</source>
        <translation>索引“%1”建在路网自身的表“%2”上</translation>
    </message>
    <message>
        <source>it creates the temporary &quot;%1&quot;</source>
        <translation>它创建临时对象“%1”</translation>
    </message>
    <message>
        <source>it creates the view &quot;%1&quot;</source>
        <translation>它创建视图“%1”</translation>
    </message>
    <message>
        <source>it creates the trigger &quot;%1&quot;</source>
        <translation>它创建触发器“%1”</translation>
    </message>
    <message>
        <source>it creates the virtual table &quot;%1&quot;</source>
        <translation>它创建虚拟表“%1”</translation>
    </message>
    <message>
        <source>it drops &quot;%1&quot;</source>
        <translation>它删除“%1”</translation>
    </message>
    <message>
        <source>it alters &quot;%1&quot;</source>
        <translation>它修改“%1”</translation>
    </message>
    <message>
        <source>it attaches a database</source>
        <translation>它附加数据库</translation>
    </message>
    <message>
        <source>it detaches a database</source>
        <translation>它分离数据库</translation>
    </message>
    <message>
        <source>it sets the pragma %1</source>
        <translation>它设置 pragma %1</translation>
    </message>
    <message>
        <source>it begins or ends a transaction</source>
        <translation>它开始或结束事务</translation>
    </message>
    <message>
        <source>it reads the network&apos;s own table &quot;%1&quot;</source>
        <translation>它读取路网自身的表“%1”</translation>
    </message>
    <message>
        <source>it changes the rows of &quot;%1&quot;</source>
        <translation>它修改“%1”的行</translation>
    </message>
    <message>
        <source>it calls the function %1</source>
        <translation>它调用函数 %1</translation>
    </message>
    <message>
        <source>it does more than create a table or an index (SQLite action %1)</source>
        <translation>它做的不只是创建表或索引（SQLite 操作 %1）</translation>
    </message>
    <message>
        <source>it holds no statement</source>
        <translation>其中没有语句</translation>
    </message>
    <message>
        <source>it holds more than one statement</source>
        <translation>其中有不止一条语句</translation>
    </message>
    <message>
        <source>it is no CREATE TABLE or CREATE INDEX statement</source>
        <translation>它不是 CREATE TABLE 或 CREATE INDEX 语句</translation>
    </message>
    <message>
        <source>the plug-in&apos;s tables need an open SQLite database.</source>
        <translation>插件的表需要已打开的 SQLite 数据库。</translation>
    </message>
    <message>
        <source>the plug-in&apos;s statement &quot;%1&quot; is refused: %2.</source>
        <translation>插件的语句“%1”被拒绝：%2。</translation>
    </message>
</context>
<context>
    <name>NestedIds</name>
    <message>
        <source>The %1 id %2 is not above 0.</source>
        <translation>%1编号 %2 不大于 0。</translation>
    </message>
    <message>
        <source>The %1 id %2 is already in use.</source>
        <translation>%1编号 %2 已被占用。</translation>
    </message>
</context>
<context>
    <name>PedestrianNetwork</name>
    <message>
        <source>Pedestrian</source>
        <translation>行人</translation>
    </message>
    <message>
        <source>Pedestrian flow %1 sends pedestrian composition %2, which has no pedestrian types.</source>
        <translation>行人流量 %1 使用行人组成 %2，该组成没有行人类型。</translation>
    </message>
    <message>
        <source>Pedestrian area route %1 (&quot;%2&quot;) sends pedestrian composition %3, which the network does not have or which has no pedestrian types.</source>
        <translation>行人区域路线 %1（“%2”）使用行人组成 %3，路网中没有该组成或该组成没有行人类型。</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>a folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>a named pipe (FIFO)</source>
        <translation>命名管道（FIFO）</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>套接字</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>字符设备</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>块设备</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>非普通文件</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>不允许该操作</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>文件或文件夹不存在</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>没有权限</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>设备或资源正忙</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>文件已存在</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>不能跨文件系统移动</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>路径中有一段不是文件夹</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>它是文件夹</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>打开的文件过多</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有剩余空间</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>文件系统为只读</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>符号链接层级过多</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>超出磁盘配额</translation>
    </message>
    <message>
        <source>a path that cannot be examined (%1)</source>
        <translation>无法检查的路径（%1）</translation>
    </message>
</context>
<context>
    <name>RoadExternalEgo</name>
    <message>
        <source>A vehicle under test has the id %1; user vehicles have ids above 0.</source>
        <translation>有一辆被测车辆的编号为 %1；用户车辆的编号须大于 0。</translation>
    </message>
    <message>
        <source>Vehicle under test %1 has no name.</source>
        <translation>被测车辆 %1 没有名称。</translation>
    </message>
    <message>
        <source>Vehicle under test &quot;%1&quot; has the %2 %3; it must be above 0.</source>
        <translation>被测车辆“%1”的%2为 %3；须大于 0。</translation>
    </message>
    <message>
        <source>Vehicle under test &quot;%1&quot; has the top speed %2 km/h; it must be at most %3 km/h.</source>
        <translation>被测车辆“%1”的最大速度为 %2 km/h；须不超过 %3 km/h。</translation>
    </message>
    <message>
        <source>Vehicle under test &quot;%1&quot; has no controller address.</source>
        <translation>被测车辆“%1”没有控制器地址。</translation>
    </message>
    <message>
        <source>Vehicle under test &quot;%1&quot; has the port %2; it must be 1 to 65535.</source>
        <translation>被测车辆“%1”的端口为 %2；须为 1 到 65535。</translation>
    </message>
    <message>
        <source>Vehicle under test &quot;%1&quot; has an interval of %2 ms; it must be %3 to %4 ms.</source>
        <translation>被测车辆“%1”的周期为 %2 毫秒；须为 %3 到 %4 毫秒。</translation>
    </message>
</context>
<context>
    <name>RoadNet</name>
    <message>
        <source>There is no %1 %2.</source>
        <translation>没有%1 %2。</translation>
    </message>
    <message>
        <source>The %1 line of a lane connector needs two points at least.</source>
        <translation>车道连接的%1线至少需要两个点。</translation>
    </message>
    <message>
        <source>Point %1 of the %2 line of a lane connector is no finite point.</source>
        <translation>车道连接%2线的第 %1 个点不是有限的点。</translation>
    </message>
    <message>
        <source>Point %1 of the %2 line of a lane connector repeats the one before.</source>
        <translation>车道连接%2线的第 %1 个点与前一个点重复。</translation>
    </message>
    <message>
        <source>A lane connector given no center line needs left and right lines of as many points.</source>
        <translation>没有中心线的车道连接需要点数相同的左线和右线。</translation>
    </message>
    <message>
        <source>link</source>
        <translation>路段</translation>
    </message>
    <message>
        <source>lane</source>
        <translation>车道</translation>
    </message>
    <message>
        <source>Lane %1 refers to the unknown link %2.</source>
        <translation>车道 %1 引用了不存在的路段 %2。</translation>
    </message>
    <message>
        <source>connector</source>
        <translation>连接段</translation>
    </message>
    <message>
        <source>Connector %1 refers to the unknown link %2.</source>
        <translation>连接段 %1 引用了不存在的路段 %2。</translation>
    </message>
    <message>
        <source>lane connector</source>
        <translation>车道连接</translation>
    </message>
    <message>
        <source>Lane connector %1 refers to the unknown connector %2.</source>
        <translation>车道连接 %1 引用了不存在的连接段 %2。</translation>
    </message>
    <message>
        <source>Lane connector %1 refers to the unknown lane %2.</source>
        <translation>车道连接 %1 引用了不存在的车道 %2。</translation>
    </message>
    <message>
        <source>Lane connector %1 starts on lane %2, which is not on link %3 where connector %4 starts.</source>
        <translation>车道连接 %1 起于车道 %2，该车道不在连接段 %4 起始的路段 %3 上。</translation>
    </message>
    <message>
        <source>Lane connector %1 ends on lane %2, which is not on link %3 where connector %4 ends.</source>
        <translation>车道连接 %1 止于车道 %2，该车道不在连接段 %4 终止的路段 %3 上。</translation>
    </message>
    <message>
        <source>Connector %1 joins lane %2 to lane %3 twice.</source>
        <translation>连接段 %1 两次连接车道 %2 与车道 %3。</translation>
    </message>
    <message>
        <source>signal lamp</source>
        <translation>信号灯</translation>
    </message>
    <message>
        <source>Signal lamp %1 refers to the unknown lane %2.</source>
        <translation>信号灯 %1 引用了不存在的车道 %2。</translation>
    </message>
    <message>
        <source>Signal lamp %1 refers to the unknown lane connector %2.</source>
        <translation>信号灯 %1 引用了不存在的车道连接 %2。</translation>
    </message>
    <message>
        <source>lane-change restriction</source>
        <translation>禁止变道</translation>
    </message>
    <message>
        <source>Lane-change restriction %1 refers to the unknown lane %2.</source>
        <translation>禁止变道 %1 引用了不存在的车道 %2。</translation>
    </message>
    <message>
        <source>%1 has a speed limit of %2 km/h; speeds must be finite and not below 0.</source>
        <translation>%1的限速为 %2 千米/小时；速度须为有限数且不小于 0。</translation>
    </message>
    <message>
        <source>%1 has a minimum speed of %2 km/h; speeds must be finite and not below 0.</source>
        <translation>%1的最低速度为 %2 千米/小时；速度须为有限数且不小于 0。</translation>
    </message>
    <message>
        <source>Link %1 has fewer than two center-line points.</source>
        <translation>路段 %1 的中心线少于两个点。</translation>
    </message>
    <message>
        <source>Link %1 has a center-line point that is not a finite number.</source>
        <translation>路段 %1 的中心线有一个点不是有限数。</translation>
    </message>
    <message>
        <source>Link %1 has two consecutive center-line points at the same place.</source>
        <translation>路段 %1 的中心线有两个相邻点位于同一位置。</translation>
    </message>
    <message>
        <source>Lane-change restriction %1 has a location, length or side distance that is not finite or below 0.</source>
        <translation>禁止变道 %1 的位置、长度或侧向距离不是有限数或小于 0。</translation>
    </message>
    <message>
        <source>Link %1 has no lanes.</source>
        <translation>路段 %1 没有车道。</translation>
    </message>
    <message>
        <source>Lane %1 has a width of %2 m; widths must be finite and above 0.</source>
        <translation>车道 %1 的宽度为 %2 米；宽度须为有限数且大于 0。</translation>
    </message>
    <message>
        <source>Link %1</source>
        <translation>路段 %1</translation>
    </message>
    <message>
        <source>Vehicle type %1</source>
        <translation>车型 %1</translation>
    </message>
    <message>
        <source>a length of %1 m</source>
        <translation>长度 %1 米</translation>
    </message>
    <message>
        <source>a width of %1 m</source>
        <translation>宽度 %1 米</translation>
    </message>
    <message>
        <source>a desired speed of %1 km/h</source>
        <translation>期望速度 %1 千米/小时</translation>
    </message>
    <message>
        <source>a maximum acceleration of %1 m/s²</source>
        <translation>最大加速度 %1 米/秒²</translation>
    </message>
    <message>
        <source>a comfortable deceleration of %1 m/s²</source>
        <translation>舒适减速度 %1 米/秒²</translation>
    </message>
    <message>
        <source>a maximum deceleration of %1 m/s²</source>
        <translation>最大减速度 %1 米/秒²</translation>
    </message>
    <message>
        <source>a minimum gap of %1 m</source>
        <translation>最小间距 %1 米</translation>
    </message>
    <message>
        <source>a time headway of %1 s</source>
        <translation>车头时距 %1 秒</translation>
    </message>
    <message>
        <source>Flow %1</source>
        <translation>流量 %1</translation>
    </message>
    <message>
        <source>%1 vehicles per hour</source>
        <translation>每小时 %1 辆车</translation>
    </message>
    <message>
        <source>a start time of %1 s</source>
        <translation>开始时间 %1 秒</translation>
    </message>
    <message>
        <source>an end time of %1 s</source>
        <translation>结束时间 %1 秒</translation>
    </message>
    <message>
        <source>Flow %1 (&quot;%2&quot;) asks for %3 vehicles per hour; a flow may ask for at most %4 (a lane carries about 2000).</source>
        <translation>流量 %1（“%2”）要求每小时 %3 辆车；一个流量最多每小时 %4 辆（一条车道约能通行 2000 辆）。</translation>
    </message>
    <message>
        <source>Flow %1 ends at %2 s, not after its start at %3 s.</source>
        <translation>流量 %1 在 %2 秒结束，没有晚于其开始时间 %3 秒。</translation>
    </message>
    <message>
        <source>Vehicle composition %1</source>
        <translation>车型组成 %1</translation>
    </message>
    <message>
        <source>a share of %1 for vehicle type %2</source>
        <translation>车型 %2 的比例 %1</translation>
    </message>
    <message>
        <source>Decision point %1</source>
        <translation>决策点 %1</translation>
    </message>
    <message>
        <source>a distance of %1 m</source>
        <translation>距离 %1 米</translation>
    </message>
    <message>
        <source>Decision point %1 stands %2 m along link %3, which is only %4 m long.</source>
        <translation>决策点 %1 位于路段 %3 上 %2 米处，该路段只有 %4 米长。</translation>
    </message>
    <message>
        <source>Routing %1</source>
        <translation>路径 %1</translation>
    </message>
    <message>
        <source>a ratio of %1</source>
        <translation>比例 %1</translation>
    </message>
    <message>
        <source>A run lasts %1 s; it must last at least 1 s.</source>
        <translation>一次运行持续 %1 秒；至少须持续 1 秒。</translation>
    </message>
    <message>
        <source>A run takes %1 steps a second; it must take 1 to %2.</source>
        <translation>一次运行每秒 %1 步；须为 1 到 %2 步。</translation>
    </message>
    <message>
        <source>A preview runs %1 times faster than real time; it must run 1 to %2 times.</source>
        <translation>预览以实时的 %1 倍速运行；须为 1 到 %2 倍。</translation>
    </message>
    <message>
        <source>The random seed %1 is below 0.</source>
        <translation>随机种子 %1 小于 0。</translation>
    </message>
    <message>
        <source>Two vehicles under test have the id %1.</source>
        <translation>两辆被测车辆的编号都是 %1。</translation>
    </message>
    <message>
        <source>Signal plan %1</source>
        <translation>信控方案 %1</translation>
    </message>
    <message>
        <source>an offset of %1 s</source>
        <translation>相位差 %1 秒</translation>
    </message>
    <message>
        <source>a cycle of %1 s</source>
        <translation>周期 %1 秒</translation>
    </message>
    <message>
        <source>Signal plan %1 ends at %2 s, not after its start at %3 s.</source>
        <translation>信控方案 %1 在 %2 秒结束，没有晚于其开始时间 %3 秒。</translation>
    </message>
    <message>
        <source>Signal phase %1</source>
        <translation>信号相位 %1</translation>
    </message>
    <message>
        <source>a colour interval of %1 s</source>
        <translation>灯色时长 %1 秒</translation>
    </message>
    <message>
        <source>The network&apos;s center point is not a finite number.</source>
        <translation>路网的中心点不是有限数。</translation>
    </message>
    <message>
        <source>Connector %1</source>
        <translation>连接段 %1</translation>
    </message>
    <message>
        <source>Signal lamp %1 stands at a distance of %2 m; distances must be finite and not below 0.</source>
        <translation>信号灯 %1 位于距离 %2 米处；距离须为有限数且不小于 0。</translation>
    </message>
    <message>
        <source>There is no vehicle composition %1.</source>
        <translation>没有车型组成 %1。</translation>
    </message>
    <message>
        <source>Vehicle composition %1 refers to the unknown vehicle type %2.</source>
        <translation>车型组成 %1 引用了不存在的车型 %2。</translation>
    </message>
    <message>
        <source>Vehicle composition %1 names vehicle type %2 twice.</source>
        <translation>车型组成 %1 两次列出车型 %2。</translation>
    </message>
    <message>
        <source>Flow %1 uses vehicle composition %2.</source>
        <translation>流量 %1 使用车型组成 %2。</translation>
    </message>
    <message>
        <source>A scene&apos;s traffic flow uses vehicle composition %1.</source>
        <translation>有场景的交通流量使用车型组成 %1。</translation>
    </message>
    <message>
        <source>Flow %1 would lose vehicle composition %2.</source>
        <translation>流量 %1 将失去车型组成 %2。</translation>
    </message>
    <message>
        <source>%1 measures from %2 s to %3 s; it must start at 0 s or later and end after it starts.</source>
        <translation>%1的测量时间为 %2 秒到 %3 秒；须从 0 秒或之后开始，并在开始之后结束。</translation>
    </message>
    <message>
        <source>%1 aggregates over %2 s; it must aggregate over more than 0 s.</source>
        <translation>%1的统计间隔为 %2 秒；须大于 0 秒。</translation>
    </message>
    <message>
        <source>%1 must stand on one lane or lane connector of the network.</source>
        <translation>%1须位于路网的一条车道或一条车道连接上。</translation>
    </message>
    <message>
        <source>%1 must stand across one link or on one lane connector of the network.</source>
        <translation>%1须横跨路网的一条路段或位于一条车道连接上。</translation>
    </message>
    <message>
        <source>%1 stands %2 m along a road of %3 m; it must stand on it.</source>
        <translation>%1位于长 %3 米的道路上 %2 米处；须位于道路之内。</translation>
    </message>
    <message>
        <source>Travel-time detector %1</source>
        <translation>行程时间检测器 %1</translation>
    </message>
    <message>
        <source>The start of %1</source>
        <translation>%1的起点</translation>
    </message>
    <message>
        <source>The end of %1</source>
        <translation>%1的终点</translation>
    </message>
    <message>
        <source>%1 covers lane number %2, which link %3 does not have.</source>
        <translation>%1覆盖车道编号 %2，路段 %3 没有该车道。</translation>
    </message>
    <message>
        <source>%1 refers to the unknown link %2.</source>
        <translation>%1引用了不存在的路段 %2。</translation>
    </message>
    <message>
        <source>%1 covers the lanes from number %2 to number %3; the second must not be below the first.</source>
        <translation>%1覆盖从编号 %2 到编号 %3 的车道；后者不能小于前者。</translation>
    </message>
    <message>
        <source>a location of %1 m</source>
        <translation>位置 %1 米</translation>
    </message>
    <message>
        <source>%1 lies %2 m along link %3, which is only %4 m long.</source>
        <translation>%1位于路段 %3 上 %2 米处，该路段只有 %4 米长。</translation>
    </message>
    <message>
        <source>%1 starts at %2 s and lasts %3 s; neither may be below 0.</source>
        <translation>%1从 %2 秒开始，持续 %3 秒；两者都不能小于 0。</translation>
    </message>
    <message>
        <source>Road-work zone %1</source>
        <translation>施工区 %1</translation>
    </message>
    <message>
        <source>a speed limit of %1 km/h</source>
        <translation>限速 %1 千米/小时</translation>
    </message>
    <message>
        <source>an area of %1 m</source>
        <translation>区域 %1 米</translation>
    </message>
    <message>
        <source>Accident-zone interval %1</source>
        <translation>事故区时段 %1</translation>
    </message>
    <message>
        <source>%1 runs from %2 s to %3 s; it must start at 0 s or later and end after it starts.</source>
        <translation>%1从 %2 秒持续到 %3 秒；须从 0 秒或之后开始，并在开始之后结束。</translation>
    </message>
    <message>
        <source>%1 names a lane number twice.</source>
        <translation>%1两次列出同一车道编号。</translation>
    </message>
    <message>
        <source>a control length of %1 m</source>
        <translation>控制长度 %1 米</translation>
    </message>
    <message>
        <source>Accident zone %1</source>
        <translation>事故区 %1</translation>
    </message>
    <message>
        <source>Accident-zone intervals %1 and %2 overlap.</source>
        <translation>事故区时段 %1 与 %2 重叠。</translation>
    </message>
    <message>
        <source>Limited zone %1</source>
        <translation>限行区 %1</translation>
    </message>
    <message>
        <source>Reconstruction %1</source>
        <translation>改建段 %1</translation>
    </message>
    <message>
        <source>%1 refers to the unknown road-work zone %2.</source>
        <translation>%1引用了不存在的施工区 %2。</translation>
    </message>
    <message>
        <source>%1 refers to the unknown limited zone %2.</source>
        <translation>%1引用了不存在的限行区 %2。</translation>
    </message>
    <message>
        <source>%1 borrows %2 lanes; it cannot borrow fewer than none.</source>
        <translation>%1借用 %2 条车道；借用的车道数不能小于 0。</translation>
    </message>
    <message>
        <source>%1 has a geometry value that is not a finite number.</source>
        <translation>%1有一个不是有限数的几何值。</translation>
    </message>
    <message>
        <source>a passageway of %1 m</source>
        <translation>通道 %1 米</translation>
    </message>
    <message>
        <source>a passageway speed limit of %1 km/h</source>
        <translation>通道限速 %1 千米/小时</translation>
    </message>
    <message>
        <source>signal controller</source>
        <translation>信号机</translation>
    </message>
    <message>
        <source>There is no signal plan %1.</source>
        <translation>没有信控方案 %1。</translation>
    </message>
    <message>
        <source>Collector</source>
        <translation>数据采集器</translation>
    </message>
    <message>
        <source>collector</source>
        <translation>数据采集器</translation>
    </message>
    <message>
        <source>Queue counter</source>
        <translation>排队计数器</translation>
    </message>
    <message>
        <source>queue counter</source>
        <translation>排队计数器</translation>
    </message>
    <message>
        <source>travel-time detector</source>
        <translation>行程时间检测器</translation>
    </message>
    <message>
        <source>road-work zone</source>
        <translation>施工区</translation>
    </message>
    <message>
        <source>accident zone</source>
        <translation>事故区</translation>
    </message>
    <message>
        <source>accident-zone interval</source>
        <translation>事故区时段</translation>
    </message>
    <message>
        <source>limited zone</source>
        <translation>限行区</translation>
    </message>
    <message>
        <source>reconstruction</source>
        <translation>改建段</translation>
    </message>
    <message>
        <source>Bus station %1 refers to the unknown lane %2.</source>
        <translation>公交站 %1 引用了不存在的车道 %2。</translation>
    </message>
    <message>
        <source>Bus station %1</source>
        <translation>公交站 %1</translation>
    </message>
    <message>
        <source>Bus stop %1: passengers arriving from %2 s to %3 s; the window must start at 0 s or later and end after it starts.</source>
        <translation>公交停靠 %1：乘客到达时间为 %2 秒到 %3 秒；时间窗须从 0 秒或之后开始，并在开始之后结束。</translation>
    </message>
    <message>
        <source>Bus stop %1: %2 passengers arriving from %3 s to %4 s; the count must not be below 0.</source>
        <translation>公交停靠 %1：%3 秒到 %4 秒间到达 %2 名乘客；人数不能小于 0。</translation>
    </message>
    <message>
        <source>Bus line %1 stops at the unknown bus station %2.</source>
        <translation>公交线路 %1 停靠不存在的公交站 %2。</translation>
    </message>
    <message>
        <source>Bus line %1 stops at bus station %2, which lies on none of its links.</source>
        <translation>公交线路 %1 停靠公交站 %2，该站不在其任何路段上。</translation>
    </message>
    <message>
        <source>Bus line %1 stops at bus station %2 twice.</source>
        <translation>公交线路 %1 两次停靠公交站 %2。</translation>
    </message>
    <message>
        <source>Bus stop %1</source>
        <translation>公交停靠 %1</translation>
    </message>
    <message>
        <source>a parking time of %1 s</source>
        <translation>停靠时间 %1 秒</translation>
    </message>
    <message>
        <source>a boarding time of %1 s a person</source>
        <translation>每人上车时间 %1 秒</translation>
    </message>
    <message>
        <source>an alighting time of %1 s a person</source>
        <translation>每人下车时间 %1 秒</translation>
    </message>
    <message>
        <source>Bus stop %1 lets %2 % of the passengers get out; it must be 0 to 100.</source>
        <translation>公交停靠 %1 让 %2 % 的乘客下车；须为 0 到 100。</translation>
    </message>
    <message>
        <source>Bus line %1 runs on no link.</source>
        <translation>公交线路 %1 不经过任何路段。</translation>
    </message>
    <message>
        <source>Bus line %1 refers to the unknown link %2.</source>
        <translation>公交线路 %1 引用了不存在的路段 %2。</translation>
    </message>
    <message>
        <source>Bus line %1 leads nowhere: no connector goes from link %2 to link %3.</source>
        <translation>公交线路 %1 无法通行：没有从路段 %2 到路段 %3 的连接段。</translation>
    </message>
    <message>
        <source>Bus line %1</source>
        <translation>公交线路 %1</translation>
    </message>
    <message>
        <source>a dispatch frequency of %1 buses an hour</source>
        <translation>发车频率每小时 %1 辆</translation>
    </message>
    <message>
        <source>a dispatch start time of %1 s</source>
        <translation>发车开始时间 %1 秒</translation>
    </message>
    <message>
        <source>%1 passengers on board at the start</source>
        <translation>开始时车上有 %1 名乘客</translation>
    </message>
    <message>
        <source>Bus line %1 stops sending buses at %2 s, before it starts at %3 s.</source>
        <translation>公交线路 %1 在 %2 秒停止发车，早于其开始时间 %3 秒。</translation>
    </message>
    <message>
        <source>Dispatch point %1 must lie on a link or on a lane connector, and on one only.</source>
        <translation>发车点 %1 须位于一条路段或一条车道连接上，且只能位于其中之一。</translation>
    </message>
    <message>
        <source>Dispatch point %1 refers to the unknown link %2.</source>
        <translation>发车点 %1 引用了不存在的路段 %2。</translation>
    </message>
    <message>
        <source>Dispatch point %1 refers to the unknown lane connector %2.</source>
        <translation>发车点 %1 引用了不存在的车道连接 %2。</translation>
    </message>
    <message>
        <source>Dispatch point %1 has the mode %2; the modes are 0 (by intervals) and 1 (by times).</source>
        <translation>发车点 %1 的方式为 %2；方式只有 0（按时段）和 1（按时刻）。</translation>
    </message>
    <message>
        <source>Dispatch interval %1 refers to the unknown vehicle composition %2.</source>
        <translation>发车时段 %1 引用了不存在的车型组成 %2。</translation>
    </message>
    <message>
        <source>Dispatch interval %1</source>
        <translation>发车时段 %1</translation>
    </message>
    <message>
        <source>a duration of %1 s</source>
        <translation>时长 %1 秒</translation>
    </message>
    <message>
        <source>%1 vehicles</source>
        <translation>%1 辆车</translation>
    </message>
    <message>
        <source>Dispatch time %1 refers to the unknown vehicle type %2.</source>
        <translation>发车时刻 %1 引用了不存在的车型 %2。</translation>
    </message>
    <message>
        <source>Dispatch time %1</source>
        <translation>发车时刻 %1</translation>
    </message>
    <message>
        <source>a time of %1 s</source>
        <translation>时刻 %1 秒</translation>
    </message>
    <message>
        <source>Dispatch time %1 sends its vehicle on lane %2; dispatch point %3 has lanes 0 to %4.</source>
        <translation>发车时刻 %1 在车道 %2 上发车；发车点 %3 的车道为 0 到 %4。</translation>
    </message>
    <message>
        <source>Guide arrow %1 refers to the unknown lane %2.</source>
        <translation>导向箭头 %1 引用了不存在的车道 %2。</translation>
    </message>
    <message>
        <source>Guide arrow %1 has the arrow type %2; the types are 0 to %3.</source>
        <translation>导向箭头 %1 的箭头类型为 %2；类型为 0 到 %3。</translation>
    </message>
    <message>
        <source>Guide arrow %1</source>
        <translation>导向箭头 %1</translation>
    </message>
    <message>
        <source>a distance of %1 m to the lane&apos;s end</source>
        <translation>距车道末端 %1 米</translation>
    </message>
    <message>
        <source>Reduce-speed interval %1 runs from %2 s to %3 s; it must start at 0 s or later and end after it starts.</source>
        <translation>减速时段 %1 从 %2 秒持续到 %3 秒；须从 0 秒或之后开始，并在开始之后结束。</translation>
    </message>
    <message>
        <source>Reduce-speed interval %1 refers to the unknown vehicle type %2.</source>
        <translation>减速时段 %1 引用了不存在的车型 %2。</translation>
    </message>
    <message>
        <source>Reduce-speed interval %1 names vehicle type %2 twice.</source>
        <translation>减速时段 %1 两次列出车型 %2。</translation>
    </message>
    <message>
        <source>Reduce-speed vehicle type %1</source>
        <translation>减速车型 %1</translation>
    </message>
    <message>
        <source>an average speed of %1 km/h</source>
        <translation>平均速度 %1 千米/小时</translation>
    </message>
    <message>
        <source>a speed deviation of %1 km/h</source>
        <translation>速度偏差 %1 千米/小时</translation>
    </message>
    <message>
        <source>Reduce-speed area %1 refers to the unknown link %2.</source>
        <translation>减速区 %1 引用了不存在的路段 %2。</translation>
    </message>
    <message>
        <source>Reduce-speed area %1 covers lanes %2 to %3; link %4 has lanes 0 to %5.</source>
        <translation>减速区 %1 覆盖车道 %2 到 %3；路段 %4 的车道为 0 到 %5。</translation>
    </message>
    <message>
        <source>Reduce-speed area %1</source>
        <translation>减速区 %1</translation>
    </message>
    <message>
        <source>Reduce-speed intervals %1 and %2 of area %3 overlap.</source>
        <translation>减速区 %3 的减速时段 %1 与 %2 重叠。</translation>
    </message>
    <message>
        <source>bus station</source>
        <translation>公交站</translation>
    </message>
    <message>
        <source>bus line</source>
        <translation>公交线路</translation>
    </message>
    <message>
        <source>bus stop</source>
        <translation>公交停靠</translation>
    </message>
    <message>
        <source>dispatch point</source>
        <translation>发车点</translation>
    </message>
    <message>
        <source>dispatch interval</source>
        <translation>发车时段</translation>
    </message>
    <message>
        <source>dispatch time</source>
        <translation>发车时刻</translation>
    </message>
    <message>
        <source>guide arrow</source>
        <translation>导向箭头</translation>
    </message>
    <message>
        <source>reduce-speed area</source>
        <translation>减速区</translation>
    </message>
    <message>
        <source>reduce-speed interval</source>
        <translation>减速时段</translation>
    </message>
    <message>
        <source>reduce-speed vehicle type</source>
        <translation>减速车型</translation>
    </message>
    <message>
        <source>The %1 id %2 is not above 0.</source>
        <translation>%1编号 %2 不大于 0。</translation>
    </message>
    <message>
        <source>The %1 id %2 is already in use.</source>
        <translation>%1编号 %2 已被占用。</translation>
    </message>
    <message>
        <source>junction</source>
        <translation>交叉口</translation>
    </message>
    <message>
        <source>Junction %1 has no usable area.</source>
        <translation>交叉口 %1 没有可用的区域。</translation>
    </message>
    <message>
        <source>evaluation area</source>
        <translation>评价区域</translation>
    </message>
    <message>
        <source>Evaluation area %1 has no usable area.</source>
        <translation>评价区域 %1 没有可用的区域。</translation>
    </message>
    <message>
        <source>routing %1</source>
        <translation>路径 %1</translation>
    </message>
    <message>
        <source>bus line %1</source>
        <translation>公交线路 %1</translation>
    </message>
    <message>
        <source>signal lamp %1</source>
        <translation>信号灯 %1</translation>
    </message>
    <message>
        <source>decision point %1</source>
        <translation>决策点 %1</translation>
    </message>
    <message>
        <source>flow %1</source>
        <translation>流量 %1</translation>
    </message>
    <message>
        <source>bus station %1</source>
        <translation>公交站 %1</translation>
    </message>
    <message>
        <source>dispatch point %1</source>
        <translation>发车点 %1</translation>
    </message>
    <message>
        <source>guide arrow %1</source>
        <translation>导向箭头 %1</translation>
    </message>
    <message>
        <source>reduce-speed area %1</source>
        <translation>减速区 %1</translation>
    </message>
    <message>
        <source>detector %1</source>
        <translation>检测器 %1</translation>
    </message>
    <message>
        <source>travel detector %1</source>
        <translation>行程时间检测器 %1</translation>
    </message>
    <message>
        <source>road-work zone %1</source>
        <translation>施工区 %1</translation>
    </message>
    <message>
        <source>accident zone %1</source>
        <translation>事故区 %1</translation>
    </message>
    <message>
        <source>limited zone %1</source>
        <translation>限行区 %1</translation>
    </message>
    <message>
        <source>reconstruction %1</source>
        <translation>改建段 %1</translation>
    </message>
    <message>
        <source>There is no link %1.</source>
        <translation>没有路段 %1。</translation>
    </message>
    <message>
        <source>Link %1 is not removed: %2 uses it.</source>
        <translation>路段 %1 未删除：%2 正在使用它。</translation>
    </message>
    <message>
        <source>There is no connector %1.</source>
        <translation>没有连接段 %1。</translation>
    </message>
    <message>
        <source>Connector %1 is not removed: %2 uses it.</source>
        <translation>连接段 %1 未删除：%2 正在使用它。</translation>
    </message>
    <message>
        <source>There is no lane connector %1.</source>
        <translation>没有车道连接 %1。</translation>
    </message>
    <message>
        <source>Lane connector %1 is not removed: %2 uses it.</source>
        <translation>车道连接 %1 未删除：%2 正在使用它。</translation>
    </message>
    <message>
        <source>There is no record %1 to change.</source>
        <translation>没有可修改的记录 %1。</translation>
    </message>
    <message>
        <source>There is no decision point %1.</source>
        <translation>没有决策点 %1。</translation>
    </message>
    <message>
        <source>Decision point %1 is not removed: flow %2 follows its routing %3.</source>
        <translation>决策点 %1 未删除：流量 %2 沿其路径 %3 行驶。</translation>
    </message>
    <message>
        <source>There is no routing %1.</source>
        <translation>没有路径 %1。</translation>
    </message>
    <message>
        <source>Routing %1 is not removed: flow %2 follows it.</source>
        <translation>路径 %1 未删除：流量 %2 沿它行驶。</translation>
    </message>
    <message>
        <source>There is no bus station %1.</source>
        <translation>没有公交站 %1。</translation>
    </message>
    <message>
        <source>Bus station %1 is not removed: bus line %2 stops there.</source>
        <translation>公交站 %1 未删除：公交线路 %2 在此停靠。</translation>
    </message>
    <message>
        <source>There is no signal lamp %1.</source>
        <translation>没有信号灯 %1。</translation>
    </message>
    <message>
        <source>Signal lamp %1 is not removed: scene %2 drives it.</source>
        <translation>信号灯 %1 未删除：场景 %2 控制它。</translation>
    </message>
    <message>
        <source>vehicle type</source>
        <translation>车型</translation>
    </message>
    <message>
        <source>vehicle composition</source>
        <translation>车型组成</translation>
    </message>
    <message>
        <source>decision point</source>
        <translation>决策点</translation>
    </message>
    <message>
        <source>Decision point %1 refers to the unknown link %2.</source>
        <translation>决策点 %1 引用了不存在的路段 %2。</translation>
    </message>
    <message>
        <source>routing</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>Routing %1 refers to the unknown decision point %2.</source>
        <translation>路径 %1 引用了不存在的决策点 %2。</translation>
    </message>
    <message>
        <source>Routing %1 refers to the unknown link %2.</source>
        <translation>路径 %1 引用了不存在的路段 %2。</translation>
    </message>
    <message>
        <source>Routing %1 keeps to lane connector %2, which joins none of its links to the next.</source>
        <translation>路径 %1 指定的车道连接 %2 不连接其任何相邻路段。</translation>
    </message>
    <message>
        <source>flow</source>
        <translation>流量</translation>
    </message>
    <message>
        <source>Flow %1 refers to the unknown link %2.</source>
        <translation>流量 %1 引用了不存在的路段 %2。</translation>
    </message>
    <message>
        <source>Flow %1 refers to the unknown vehicle composition %2.</source>
        <translation>流量 %1 引用了不存在的车型组成 %2。</translation>
    </message>
    <message>
        <source>Flow %1 refers to the unknown routing %2.</source>
        <translation>流量 %1 引用了不存在的路径 %2。</translation>
    </message>
    <message>
        <source>signal plan</source>
        <translation>信控方案</translation>
    </message>
    <message>
        <source>Signal plan %1 refers to the unknown signal controller %2.</source>
        <translation>信控方案 %1 引用了不存在的信号机 %2。</translation>
    </message>
    <message>
        <source>signal phase</source>
        <translation>信号相位</translation>
    </message>
    <message>
        <source>Signal phase %1 refers to the unknown signal lamp %2.</source>
        <translation>信号相位 %1 引用了不存在的信号灯 %2。</translation>
    </message>
    <message>
        <source>Signal phase %1 names signal lamp %2 twice.</source>
        <translation>信号相位 %1 两次列出信号灯 %2。</translation>
    </message>
    <message>
        <source>%1 has %2; it must be finite and %3.</source>
        <translation>%1：%2；须为有限数且%3。</translation>
    </message>
    <message>
        <source>above 0</source>
        <translation>大于 0</translation>
    </message>
    <message>
        <source>not below 0</source>
        <translation>不小于 0</translation>
    </message>
    <message>
        <source>Route %1 names the vehicle type %2, which the network has for no %3.</source>
        <translation>路线 %1 指定车型 %2，路网中没有这种%3车型。</translation>
    </message>
</context>
<context>
    <name>RoadNetFileReader</name>
    <message>
        <source>it takes far more work to read than a network file of its size; reading was given up.</source>
        <translation>读取它所需的工作量远超同样大小的路网文件；已放弃读取。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; does not exist.</source>
        <translation>文件“%1”不存在。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder, not a network file.</source>
        <translation>“%1”是文件夹，不是路网文件。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is %2, not a network file.</source>
        <translation>“%1”是%2，不是路网文件。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: %2</source>
        <translation>无法读取文件“%1”：%2</translation>
    </message>
    <message>
        <source>it is not an SQLite database.</source>
        <translation>它不是 SQLite 数据库。</translation>
    </message>
    <message>
        <source>it has no meta table.</source>
        <translation>它没有 meta 表。</translation>
    </message>
    <message>
        <source>the %1 table is missing.</source>
        <translation>缺少表 %1。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a view, not a table.</source>
        <translation>“%1”是视图，不是表。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a table but of the type &quot;%2&quot;.</source>
        <translation>“%1”不是表，而是类型“%2”。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a virtual table, not a stored one.</source>
        <translation>“%1”是虚拟表，不是存储的表。</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; of &quot;%2&quot; is computed, not stored.</source>
        <translation>“%2”的列“%1”是计算列，不是存储的列。</translation>
    </message>
    <message>
        <source>the meta table has more than one &quot;%1&quot; row.</source>
        <translation>meta 表有不止一行“%1”。</translation>
    </message>
    <message>
        <source>its meta table gives the format &quot;%1&quot;.</source>
        <translation>它的 meta 表给出的格式为“%1”。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; has an unknown schema version &quot;%2&quot;.</source>
        <translation>文件“%1”的架构版本“%2”未知。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; has schema version %2, from a newer version of the program; this one reads up to version %3.</source>
        <translation>文件“%1”的架构版本为 %2，来自更新版本的程序；本程序最高只能读取版本 %3。</translation>
    </message>
    <message>
        <source>the network table has %1 rows instead of one.</source>
        <translation>表 network 有 %1 行，而不是一行。</translation>
    </message>
    <message>
        <source>link %1 has %2 heights for %3 points.</source>
        <translation>路段 %1 有 %2 个高程，却有 %3 个点。</translation>
    </message>
    <message>
        <source>points</source>
        <translation>点</translation>
    </message>
    <message>
        <source>link</source>
        <translation>路段</translation>
    </message>
    <message>
        <source>heights</source>
        <translation>高程</translation>
    </message>
    <message>
        <source>lane connector %1: %2</source>
        <translation>车道连接 %1：%2</translation>
    </message>
    <message>
        <source>lane connector</source>
        <translation>车道连接</translation>
    </message>
    <message>
        <source>Signal lamp %1 must stand on either a lane or a lane connector.</source>
        <translation>信号灯 %1 须位于一条车道或一条车道连接上。</translation>
    </message>
    <message>
        <source>the SQLite driver gives no handle</source>
        <translation>SQLite 驱动没有给出句柄</translation>
    </message>
    <message>
        <source>the %1 table names the unknown %2 %3.</source>
        <translation>表 %1 指向不存在的%2 %3。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a TROVA road network: %2</source>
        <translation>文件“%1”不是 TROVA 路网：%2</translation>
    </message>
    <message>
        <source>The network in &quot;%1&quot; is damaged: %2</source>
        <translation>“%1”中的路网已损坏：%2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>无法读取“%1”：%2</translation>
    </message>
    <message>
        <source>the %1 table has %2 of the unknown %3 %4.</source>
        <translation>表 %1 中有属于不存在的%3 %4 的%2。</translation>
    </message>
    <message>
        <source>lanes</source>
        <translation>车道</translation>
    </message>
    <message>
        <source>accident-zone interval</source>
        <translation>事故区时段</translation>
    </message>
    <message>
        <source>logos</source>
        <translation>标志</translation>
    </message>
    <message>
        <source>road-work zone</source>
        <translation>施工区</translation>
    </message>
    <message>
        <source>intervals</source>
        <translation>时段</translation>
    </message>
    <message>
        <source>accident zone</source>
        <translation>事故区</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>行</translation>
    </message>
    <message>
        <source>bus line</source>
        <translation>公交线路</translation>
    </message>
    <message>
        <source>bus stop</source>
        <translation>公交停靠</translation>
    </message>
    <message>
        <source>dispatch point</source>
        <translation>发车点</translation>
    </message>
    <message>
        <source>reduce-speed interval</source>
        <translation>减速时段</translation>
    </message>
    <message>
        <source>reduce-speed area</source>
        <translation>减速区</translation>
    </message>
    <message>
        <source>Lane attributes refer to the unknown lane %1.</source>
        <translation>车道属性指向不存在的车道 %1。</translation>
    </message>
    <message>
        <source>Lane connector attributes refer to the unknown lane connector %1.</source>
        <translation>车道连接属性指向不存在的车道连接 %1。</translation>
    </message>
    <message>
        <source>Lane-change restriction %1 has the direction %2, beyond the range of directions.</source>
        <translation>禁止变道 %1 的方向为 %2，超出了方向的范围。</translation>
    </message>
    <message>
        <source>shares</source>
        <translation>比例</translation>
    </message>
    <message>
        <source>pedestrian composition</source>
        <translation>行人组成</translation>
    </message>
    <message>
        <source>Pedestrian region %1 is of the unknown kind &quot;%2&quot;.</source>
        <translation>行人区域 %1 的种类“%2”未知。</translation>
    </message>
    <message>
        <source>Pedestrian region %1 has no colour.</source>
        <translation>行人区域 %1 没有颜色。</translation>
    </message>
    <message>
        <source>pedestrian region</source>
        <translation>行人区域</translation>
    </message>
    <message>
        <source>lamps</source>
        <translation>信号灯</translation>
    </message>
    <message>
        <source>pedestrian path</source>
        <translation>行人路径</translation>
    </message>
    <message>
        <source>Pedestrian point %1 is of an unknown kind or has unreadable settings.</source>
        <translation>行人点 %1 的种类未知或其设置无法读取。</translation>
    </message>
    <message>
        <source>the pedestrian_heatmap_color table has a row without a colour.</source>
        <translation>表 pedestrian_heatmap_color 中有一行没有颜色。</translation>
    </message>
    <message>
        <source>the %1 table has %2 rows instead of one.</source>
        <translation>表 %1 有 %2 行，而不是一行。</translation>
    </message>
    <message>
        <source>The signal control of scene %1 cannot be read: %2</source>
        <translation>场景 %1 的信号控制无法读取：%2</translation>
    </message>
    <message>
        <source>Table scene_signal_control holds the signal control of the unknown scene %1.</source>
        <translation>表 scene_signal_control 中有不存在的场景 %1 的信号控制。</translation>
    </message>
    <message>
        <source>Table scene_route_flow holds flows of the unknown route %1.</source>
        <translation>表 scene_route_flow 中有不存在的路线 %1 的流量。</translation>
    </message>
    <message>
        <source>Table model_parameter holds unreadable values of the model &quot;%1&quot;.</source>
        <translation>表 model_parameter 中模型“%1”的值无法读取。</translation>
    </message>
    <message>
        <source>The car-following model %1 is unknown.</source>
        <translation>跟驰模型 %1 未知。</translation>
    </message>
    <message>
        <source>the imported route %1 has an unknown batch or execution mode, or a size below 0.</source>
        <translation>导入的路线 %1 的批次或执行方式未知，或其大小小于 0。</translation>
    </message>
    <message>
        <source>the recorded times of the imported route %1 do not increase.</source>
        <translation>导入的路线 %1 的记录时间没有递增。</translation>
    </message>
    <message>
        <source>the scene_route_import table names the unknown route %1.</source>
        <translation>表 scene_route_import 指向不存在的路线 %1。</translation>
    </message>
    <message>
        <source>the scene_route_waypoint_detail table names the unknown waypoint %1 of route %2.</source>
        <translation>表 scene_route_waypoint_detail 指向路线 %2 中不存在的途经点 %1。</translation>
    </message>
    <message>
        <source>the scene_route_flow table holds two flow intervals of route %1 with the sequence number %2.</source>
        <translation>表 scene_route_flow 中路线 %1 有两个序号为 %2 的交通流时段。</translation>
    </message>
    <message>
        <source>Route %1 has the interaction mode %2, beyond the range of modes.</source>
        <translation>路线 %1 的交互方式为 %2，超出了方式的范围。</translation>
    </message>
    <message>
        <source>route</source>
        <translation>路线</translation>
    </message>
    <message>
        <source>waypoints</source>
        <translation>途经点</translation>
    </message>
    <message>
        <source>a trigger</source>
        <translation>触发器</translation>
    </message>
    <message>
        <source>the scene_trigger table has a script type beyond its range.</source>
        <translation>表 scene_trigger 中有超出范围的脚本类型。</translation>
    </message>
    <message>
        <source>corners</source>
        <translation>角点</translation>
    </message>
    <message>
        <source>obstacle</source>
        <translation>障碍物</translation>
    </message>
    <message>
        <source>Scene folder %1 holds scenes of the unknown type &quot;%2&quot;.</source>
        <translation>场景文件夹 %1 中有未知类型“%2”的场景。</translation>
    </message>
    <message>
        <source>Scene folder %1 has the position %2, beyond the range of positions.</source>
        <translation>场景文件夹 %1 的位置为 %2，超出了位置的范围。</translation>
    </message>
    <message>
        <source>Scene folder %1 lies in a chain of folders that contains itself.</source>
        <translation>场景文件夹 %1 所在的文件夹链包含它自己。</translation>
    </message>
    <message>
        <source>Fragment scene %1 has the position %2, beyond the range of positions.</source>
        <translation>片段场景 %1 的位置为 %2，超出了位置的范围。</translation>
    </message>
    <message>
        <source>routes</source>
        <translation>路线</translation>
    </message>
    <message>
        <source>fragment scene</source>
        <translation>片段场景</translation>
    </message>
    <message>
        <source>obstacles</source>
        <translation>障碍物</translation>
    </message>
    <message>
        <source>signal lamps</source>
        <translation>信号灯</translation>
    </message>
    <message>
        <source>Continuous scene %1 has the position %2, beyond the range of positions.</source>
        <translation>连续场景 %1 的位置为 %2，超出了位置的范围。</translation>
    </message>
    <message>
        <source>Continuous scene %1 runs %2 times, beyond the range of loop counts.</source>
        <translation>连续场景 %1 运行 %2 次，超出了循环次数的范围。</translation>
    </message>
    <message>
        <source>segments</source>
        <translation>片段</translation>
    </message>
    <message>
        <source>continuous scene</source>
        <translation>连续场景</translation>
    </message>
    <message>
        <source>the continuous_segment_detail table has a row of no segment.</source>
        <translation>表 continuous_segment_detail 中有一行不属于任何片段。</translation>
    </message>
    <message>
        <source>the run_settings table&apos;s %1 is %2; it must be %3 to %4.</source>
        <translation>表 run_settings 的 %1 为 %2；须为 %3 到 %4。</translation>
    </message>
    <message>
        <source>the run_settings table has %1 rows instead of one.</source>
        <translation>表 run_settings 有 %1 行，而不是一行。</translation>
    </message>
    <message>
        <source>links</source>
        <translation>路段</translation>
    </message>
    <message>
        <source>routing</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>toll lane</source>
        <translation>收费车道</translation>
    </message>
    <message>
        <source>stalls</source>
        <translation>停车位</translation>
    </message>
    <message>
        <source>parking region</source>
        <translation>停车区域</translation>
    </message>
    <message>
        <source>Table toll_time_dis_detail names the unknown time distribution %1.</source>
        <translation>表 toll_time_dis_detail 指向不存在的时间分布 %1。</translation>
    </message>
    <message>
        <source>Table toll_time_dis_detail holds unreadable values of time distribution %1.</source>
        <translation>表 toll_time_dis_detail 中时间分布 %1 的值无法读取。</translation>
    </message>
    <message>
        <source>Table %1 holds unreadable distributions of decision point %2.</source>
        <translation>表 %1 中决策点 %2 的分布无法读取。</translation>
    </message>
    <message>
        <source>vehicle composition</source>
        <translation>车型组成</translation>
    </message>
    <message>
        <source>lane connectors</source>
        <translation>车道连接</translation>
    </message>
    <message>
        <source>signal phase</source>
        <translation>信号相位</translation>
    </message>
    <message>
        <source>colours</source>
        <translation>灯色</translation>
    </message>
    <message>
        <source>phases</source>
        <translation>相位</translation>
    </message>
    <message>
        <source>signal plan</source>
        <translation>信控方案</translation>
    </message>
    <message>
        <source>Signal plan %1 has more than one phase numbered %2.</source>
        <translation>信控方案 %1 有不止一个编号为 %2 的相位。</translation>
    </message>
    <message>
        <source>the pedestrian area route %1 belongs to the unknown fragment scene %2.</source>
        <translation>行人区域路线 %1 属于不存在的片段场景 %2。</translation>
    </message>
    <message>
        <source>imported route</source>
        <translation>导入路线</translation>
    </message>
</context>
<context>
    <name>RoadNetFileWriter</name>
    <message>
        <source>it is a folder.</source>
        <translation>它是文件夹。</translation>
    </message>
    <message>
        <source>it is %1, not a regular file.</source>
        <translation>它是%1，不是普通文件。</translation>
    </message>
    <message>
        <source>the folder does not exist.</source>
        <translation>文件夹不存在。</translation>
    </message>
    <message>
        <source>Cannot save the network to &quot;%1&quot;: %2</source>
        <translation>无法将路网保存到“%1”：%2</translation>
    </message>
</context>
<context>
    <name>RoadPedestrianNet</name>
    <message>
        <source>Pedestrian point %1</source>
        <translation>行人点 %1</translation>
    </message>
    <message>
        <source>%1 has a distribution of %2 s; an interval lasts above 0 s.</source>
        <translation>%1的分布为 %2 秒；时段须大于 0 秒。</translation>
    </message>
    <message>
        <source>%1 gives path %2 the ratio %3, below 0.</source>
        <translation>%1给路径 %2 的比例为 %3，小于 0。</translation>
    </message>
    <message>
        <source>%1 names the unknown pedestrian path %2.</source>
        <translation>%1指向不存在的行人路径 %2。</translation>
    </message>
    <message>
        <source>%1 is not at a finite place.</source>
        <translation>%1不在有限的位置上。</translation>
    </message>
    <message>
        <source>a radius of %1 m</source>
        <translation>半径 %1 米</translation>
    </message>
    <message>
        <source>pedestrian point</source>
        <translation>行人点</translation>
    </message>
    <message>
        <source>Pedestrian layer %1 has a height that is not a finite number.</source>
        <translation>行人层 %1 的高度不是有限数。</translation>
    </message>
    <message>
        <source>pedestrian layer</source>
        <translation>行人层</translation>
    </message>
    <message>
        <source>Pedestrian region %1 lies on pedestrian layer %2.</source>
        <translation>行人区域 %1 位于行人层 %2 上。</translation>
    </message>
    <message>
        <source>There is no pedestrian layer %1.</source>
        <translation>没有行人层 %1。</translation>
    </message>
    <message>
        <source>crosswalk lamp</source>
        <translation>人行横道信号灯</translation>
    </message>
    <message>
        <source>%1 sets off %2 pedestrians in %3 s; an interval lasts above 0 s and sets off none or more.</source>
        <translation>%1在 %3 秒内发出 %2 名行人；时段须大于 0 秒且发出的人数不能为负。</translation>
    </message>
    <message>
        <source>%1 sets off more than %2 pedestrians an hour.</source>
        <translation>%1每小时发出的行人超过 %2 名。</translation>
    </message>
    <message>
        <source>%1 sends the unknown pedestrian composition %2.</source>
        <translation>%1使用不存在的行人组成 %2。</translation>
    </message>
    <message>
        <source>%1 is no start point; only a start point sets off pedestrians.</source>
        <translation>%1不是起点；只有起点才会发出行人。</translation>
    </message>
    <message>
        <source>%1 is no decision point.</source>
        <translation>%1不是决策点。</translation>
    </message>
    <message>
        <source>There is no pedestrian point %1.</source>
        <translation>没有行人点 %1。</translation>
    </message>
    <message>
        <source>Pedestrian path %1 starts or ends at pedestrian point %2.</source>
        <translation>行人路径 %1 起于或止于行人点 %2。</translation>
    </message>
    <message>
        <source>Pedestrian flow %1 walks pedestrian path %2.</source>
        <translation>行人流量 %1 沿行人路径 %2 行走。</translation>
    </message>
    <message>
        <source>%1 shares pedestrians out to pedestrian path %2.</source>
        <translation>%1将行人分配到行人路径 %2。</translation>
    </message>
    <message>
        <source>pedestrian path point</source>
        <translation>行人路径点</translation>
    </message>
    <message>
        <source>There is no pedestrian path %1.</source>
        <translation>没有行人路径 %1。</translation>
    </message>
    <message>
        <source>pedestrian composition</source>
        <translation>行人组成</translation>
    </message>
    <message>
        <source>Pedestrian flow %1 sends pedestrian composition %2.</source>
        <translation>行人流量 %1 使用行人组成 %2。</translation>
    </message>
    <message>
        <source>%1 sends pedestrian composition %2.</source>
        <translation>%1使用行人组成 %2。</translation>
    </message>
    <message>
        <source>There is no pedestrian composition %1.</source>
        <translation>没有行人组成 %1。</translation>
    </message>
    <message>
        <source>Pedestrian region %1</source>
        <translation>行人区域 %1</translation>
    </message>
    <message>
        <source>%1 record from %2 s to %3 s every %4 s; a window must not start below 0 or end before it starts, and the interval must be above 0.</source>
        <translation>%1从 %2 秒到 %3 秒每 %4 秒记录一次；时间窗不能早于 0 开始或在开始前结束，间隔须大于 0。</translation>
    </message>
    <message>
        <source>%1 has a point that is not a finite number.</source>
        <translation>%1有一个点不是有限数。</translation>
    </message>
    <message>
        <source>%1 has an elevation that is not a finite number.</source>
        <translation>%1的高程不是有限数。</translation>
    </message>
    <message>
        <source>a speed factor of %1</source>
        <translation>速度系数 %1</translation>
    </message>
    <message>
        <source>a red-light speed factor of %1</source>
        <translation>红灯速度系数 %1</translation>
    </message>
    <message>
        <source>a width of %1 m</source>
        <translation>宽度 %1 米</translation>
    </message>
    <message>
        <source>an inner radius of %1 m</source>
        <translation>内半径 %1 米</translation>
    </message>
    <message>
        <source>an outer radius of %1 m</source>
        <translation>外半径 %1 米</translation>
    </message>
    <message>
        <source>a sweep of %1 degrees</source>
        <translation>扫掠角 %1 度</translation>
    </message>
    <message>
        <source>%1 is a fan whose inner radius is not below its outer one, or whose angles are no fan&apos;s.</source>
        <translation>%1是扇形，但其内半径不小于外半径，或其角度不构成扇形。</translation>
    </message>
    <message>
        <source>%1 is a stair of the unknown type %2.</source>
        <translation>%1是未知类型 %2 的楼梯。</translation>
    </message>
    <message>
        <source>a transmission speed of %1 m/s</source>
        <translation>传送速度 %1 米/秒</translation>
    </message>
    <message>
        <source>a headroom of %1 m</source>
        <translation>净空高度 %1 米</translation>
    </message>
    <message>
        <source>a start connection of %1 m</source>
        <translation>起点连接长度 %1 米</translation>
    </message>
    <message>
        <source>an end connection of %1 m</source>
        <translation>终点连接长度 %1 米</translation>
    </message>
    <message>
        <source>%1 is of the kind %2 with %3 points; that kind has %4.</source>
        <translation>%1的种类为 %2，有 %3 个点；该种类应有 %4。</translation>
    </message>
    <message>
        <source>at least %1</source>
        <translation>至少 %1 个</translation>
    </message>
    <message>
        <source>%1 lies on the unknown layer %2.</source>
        <translation>%1位于不存在的行人层 %2 上。</translation>
    </message>
    <message>
        <source>%1 leads to the unknown layer %2.</source>
        <translation>%1通向不存在的行人层 %2。</translation>
    </message>
    <message>
        <source>%1 has signal lamps, which only a crosswalk has.</source>
        <translation>%1有信号灯，只有人行横道才有信号灯。</translation>
    </message>
    <message>
        <source>%1 has two lamps for one direction.</source>
        <translation>%1同一方向有两个信号灯。</translation>
    </message>
    <message>
        <source>%1 is of the kind %2, which cannot be an obstacle.</source>
        <translation>%1的种类为 %2，不能作为障碍物。</translation>
    </message>
    <message>
        <source>%1 is of the kind %2; it cannot change to %3.</source>
        <translation>%1的种类为 %2；不能改为 %3。</translation>
    </message>
    <message>
        <source>pedestrian region</source>
        <translation>行人区域</translation>
    </message>
    <message>
        <source>Pedestrian path %1 has %2 points; a path has at least two.</source>
        <translation>行人路径 %1 有 %2 个点；路径至少需要两个点。</translation>
    </message>
    <message>
        <source>Pedestrian path %1 joins no start point %2 or no end point %3.</source>
        <translation>行人路径 %1 没有连接起点 %2 或终点 %3。</translation>
    </message>
    <message>
        <source>pedestrian path</source>
        <translation>行人路径</translation>
    </message>
    <message>
        <source>pedestrian type</source>
        <translation>行人类型</translation>
    </message>
    <message>
        <source>Pedestrian composition %1 names the unknown pedestrian type %2.</source>
        <translation>行人组成 %1 列出了不存在的行人类型 %2。</translation>
    </message>
    <message>
        <source>Pedestrian composition %1 names pedestrian type %2 twice.</source>
        <translation>行人组成 %1 两次列出行人类型 %2。</translation>
    </message>
    <message>
        <source>Pedestrian flow %1 starts on the unknown pedestrian path %2.</source>
        <translation>行人流量 %1 起于不存在的行人路径 %2。</translation>
    </message>
    <message>
        <source>Pedestrian flow %1 sends the unknown pedestrian composition %2.</source>
        <translation>行人流量 %1 使用不存在的行人组成 %2。</translation>
    </message>
    <message>
        <source>pedestrian flow</source>
        <translation>行人流量</translation>
    </message>
    <message>
        <source>Crosswalk lamp %1 follows the unknown signal phase %2.</source>
        <translation>人行横道信号灯 %1 跟随不存在的信号相位 %2。</translation>
    </message>
    <message>
        <source>Pedestrian path point %1 is not at a finite place.</source>
        <translation>行人路径点 %1 不在有限的位置上。</translation>
    </message>
    <message>
        <source>Pedestrian path point %1</source>
        <translation>行人路径点 %1</translation>
    </message>
    <message>
        <source>Pedestrian type %1</source>
        <translation>行人类型 %1</translation>
    </message>
    <message>
        <source>a radius deviation of %1 m</source>
        <translation>半径偏差 %1 米</translation>
    </message>
    <message>
        <source>a desired speed of %1 m/s</source>
        <translation>期望速度 %1 米/秒</translation>
    </message>
    <message>
        <source>a speed deviation of %1 m/s</source>
        <translation>速度偏差 %1 米/秒</translation>
    </message>
    <message>
        <source>a weight of %1 kg</source>
        <translation>体重 %1 千克</translation>
    </message>
    <message>
        <source>a weight deviation of %1 kg</source>
        <translation>体重偏差 %1 千克</translation>
    </message>
    <message>
        <source>Pedestrian composition %1</source>
        <translation>行人组成 %1</translation>
    </message>
    <message>
        <source>a share of %1</source>
        <translation>比例 %1</translation>
    </message>
    <message>
        <source>Pedestrian flow %1</source>
        <translation>行人流量 %1</translation>
    </message>
    <message>
        <source>%1 pedestrians an hour</source>
        <translation>每小时 %1 名行人</translation>
    </message>
    <message>
        <source>a start time of %1 s</source>
        <translation>开始时间 %1 秒</translation>
    </message>
    <message>
        <source>an end time of %1 s</source>
        <translation>结束时间 %1 秒</translation>
    </message>
    <message>
        <source>%1 asks for %2 pedestrians an hour; a flow may ask for at most %3.</source>
        <translation>%1要求每小时 %2 名行人；一个流量最多每小时 %3 名。</translation>
    </message>
    <message>
        <source>%1 ends before it starts.</source>
        <translation>%1在开始之前就结束了。</translation>
    </message>
    <message>
        <source>The pedestrian heat maps</source>
        <translation>行人热力图</translation>
    </message>
    <message>
        <source>The pedestrian region evaluation</source>
        <translation>行人区域评价</translation>
    </message>
</context>
<context>
    <name>RoadSceneLibrary</name>
    <message>
        <source>The %1 id %2 is not above 0.</source>
        <translation>%1编号 %2 不大于 0。</translation>
    </message>
    <message>
        <source>No %1 id is left.</source>
        <translation>没有可用的%1编号了。</translation>
    </message>
    <message>
        <source>The %1 id %2 is already in use.</source>
        <translation>%1编号 %2 已被占用。</translation>
    </message>
    <message>
        <source>Waypoint %1 of route %2 is not at a finite position.</source>
        <translation>路线 %2 的途经点 %1 不在有限的位置上。</translation>
    </message>
    <message>
        <source>Waypoint %1 of route %2 has a speed or stop time that is not a finite number of at least 0.</source>
        <translation>路线 %2 的途经点 %1 的速度或停留时间不是不小于 0 的有限数。</translation>
    </message>
    <message>
        <source>Waypoint %1 of route %2 has the desired time %3 s; it must be finite and not below 0.</source>
        <translation>路线 %2 的途经点 %1 的期望时间为 %3 秒；须为有限数且不小于 0。</translation>
    </message>
    <message>
        <source>Route %1</source>
        <translation>路线 %1</translation>
    </message>
    <message>
        <source>%1 names the vehicle type %2, which its participant cannot have.</source>
        <translation>%1指定车型 %2，其参与者不能使用该车型。</translation>
    </message>
    <message>
        <source>%1 departs at %2 s; a departure must be finite and not below 0.</source>
        <translation>%1在 %2 秒出发；出发时间须为有限数且不小于 0。</translation>
    </message>
    <message>
        <source>%1 has the interaction mode %2; it must be 0 or 1.</source>
        <translation>%1的交互方式为 %2；须为 0 或 1。</translation>
    </message>
    <message>
        <source>%1 needs two waypoints and two path points; it has %2 and %3.</source>
        <translation>%1需要两个途经点和两个路径点；现有 %2 个和 %3 个。</translation>
    </message>
    <message>
        <source>%1 has a path point that is not finite.</source>
        <translation>%1有一个路径点不是有限的。</translation>
    </message>
    <message>
        <source>Pedestrian area route %1 needs a duration and a count of at least 1 and a pedestrian composition.</source>
        <translation>行人区域路线 %1 需要至少为 1 的时长和人数，以及一个行人组成。</translation>
    </message>
    <message>
        <source>Pedestrian area route %1 needs two finite waypoints and two finite path points.</source>
        <translation>行人区域路线 %1 需要两个有限的途经点和两个有限的路径点。</translation>
    </message>
    <message>
        <source>Route %1 chooses the vehicle to stop within %2 m; the distance must be finite and not below 0.</source>
        <translation>路线 %1 在 %2 米内选择要停车的车辆；距离须为有限数且不小于 0。</translation>
    </message>
    <message>
        <source>Obstacle %1 needs a finite polygon of three corners and a time span that does not end before it starts.</source>
        <translation>障碍物 %1 需要一个由三个角点组成的有限多边形，以及不在开始前结束的时间段。</translation>
    </message>
    <message>
        <source>Obstacle %1 needs a finite elevation and a finite height of at least 0.</source>
        <translation>障碍物 %1 需要有限的高程和不小于 0 的有限高度。</translation>
    </message>
    <message>
        <source>Signal lamp %1 needs a finite place on one lane or lane connector.</source>
        <translation>信号灯 %1 需要位于一条车道或车道连接上的有限位置。</translation>
    </message>
    <message>
        <source>scene folder</source>
        <translation>场景文件夹</translation>
    </message>
    <message>
        <source>Scene folder %1</source>
        <translation>场景文件夹 %1</translation>
    </message>
    <message>
        <source>fragment scene</source>
        <translation>片段场景</translation>
    </message>
    <message>
        <source>Fragment scene %1</source>
        <translation>片段场景 %1</translation>
    </message>
    <message>
        <source>continuous scene</source>
        <translation>连续场景</translation>
    </message>
    <message>
        <source>Continuous scene %1</source>
        <translation>连续场景 %1</translation>
    </message>
    <message>
        <source>There is no scene folder %1.</source>
        <translation>没有场景文件夹 %1。</translation>
    </message>
    <message>
        <source>Scene folder %1 cannot change its scene type.</source>
        <translation>场景文件夹 %1 不能更改其场景类型。</translation>
    </message>
    <message>
        <source>%1 cannot lie inside itself.</source>
        <translation>%1不能位于它自身之内。</translation>
    </message>
    <message>
        <source>There is no fragment scene %1.</source>
        <translation>没有片段场景 %1。</translation>
    </message>
    <message>
        <source>There is no continuous scene %1.</source>
        <translation>没有连续场景 %1。</translation>
    </message>
    <message>
        <source>Scene folder %1 is not empty.</source>
        <translation>场景文件夹 %1 不是空的。</translation>
    </message>
    <message>
        <source>Fragment scene %1 is run by the continuous scene %2.</source>
        <translation>片段场景 %1 由连续场景 %2 运行。</translation>
    </message>
    <message>
        <source>Continuous scene %1 refers to the unknown fragment scene %2.</source>
        <translation>连续场景 %1 指向不存在的片段场景 %2。</translation>
    </message>
    <message>
        <source>The route id %1 is not above 0.</source>
        <translation>路线编号 %1 不大于 0。</translation>
    </message>
    <message>
        <source>The route id %1 is already in use.</source>
        <translation>路线编号 %1 已被占用。</translation>
    </message>
    <message>
        <source>No route id is left.</source>
        <translation>没有可用的路线编号了。</translation>
    </message>
    <message>
        <source>%1 refers to the unknown scene folder %2.</source>
        <translation>%1指向不存在的场景文件夹 %2。</translation>
    </message>
    <message>
        <source>%1 lies in the scene folder %2, which holds %3 scenes.</source>
        <translation>%1位于场景文件夹 %2 中，该文件夹存放的是%3场景。</translation>
    </message>
    <message>
        <source>Continuous scene %1 runs %2 times; it must run at least once.</source>
        <translation>连续场景 %1 运行 %2 次；至少须运行一次。</translation>
    </message>
    <message>
        <source>A segment of continuous scene %1 has a negative revision or route.</source>
        <translation>连续场景 %1 的某个片段的版本或路线为负数。</translation>
    </message>
    <message>
        <source>%1 is a route of %2, which cannot be given at the %3 level.</source>
        <translation>%1 是%2路线，不能按%3级别指定。</translation>
    </message>
    <message>
        <source>Route %1 is an ego route, and only background routes have a trigger.</source>
        <translation>路线 %1 是主车路线，只有背景路线才有触发器。</translation>
    </message>
    <message>
        <source>The trigger of route %1 is of the type %2, below 0.</source>
        <translation>路线 %1 的触发器类型为 %2，不能小于 0。</translation>
    </message>
    <message>
        <source>The trigger of route %1 aims at a TTC that is no finite number.</source>
        <translation>路线 %1 的触发器目标 TTC 不是有限的数。</translation>
    </message>
    <message>
        <source>The trigger of route %1 waits for the ego route %2, an id below 0.</source>
        <translation>路线 %1 的触发器等待主车路线 %2，路线标识不能小于 0。</translation>
    </message>
</context>
<context>
    <name>RoadSceneRouteWords</name>
    <message>
        <source>ego vehicles</source>
        <translation>主车</translation>
    </message>
    <message>
        <source>motor vehicles</source>
        <translation>机动车</translation>
    </message>
    <message>
        <source>non-motor vehicles</source>
        <translation>非机动车</translation>
    </message>
    <message>
        <source>pedestrians</source>
        <translation>行人</translation>
    </message>
    <message>
        <source>link</source>
        <translation>路段</translation>
    </message>
    <message>
        <source>lane</source>
        <translation>车道</translation>
    </message>
    <message>
        <source>trajectory</source>
        <translation>轨迹</translation>
    </message>
</context>
<context>
    <name>RoadTollParking</name>
    <message>
        <source>Decision point %1 has two distribution lists.</source>
        <translation>决策点 %1 有两个分布列表。</translation>
    </message>
    <message>
        <source>%1 has the id %2, which is below 1 or taken.</source>
        <translation>%1的编号为 %2，小于 1 或已被占用。</translation>
    </message>
    <message>
        <source>%1 lies on the unknown lane %2.</source>
        <translation>%1位于不存在的车道 %2 上。</translation>
    </message>
    <message>
        <source>%1 does not lie on its lane: %2 m from its start over %3 m.</source>
        <translation>%1不在其车道上：距起点 %2 米，车道长 %3 米。</translation>
    </message>
    <message>
        <source>%1 is open from %2 s to %3 s.</source>
        <translation>%1的开放时间为 %2 秒到 %3 秒。</translation>
    </message>
    <message>
        <source>%1 decision point %2</source>
        <translation>%1决策点 %2</translation>
    </message>
    <message>
        <source>%1 lies on the unknown link %2.</source>
        <translation>%1位于不存在的路段 %2 上。</translation>
    </message>
    <message>
        <source>%1 lies off its link.</source>
        <translation>%1不在其路段上。</translation>
    </message>
    <message>
        <source>%1 routing %2</source>
        <translation>%1路径 %2</translation>
    </message>
    <message>
        <source>%1 refers to an unknown decision point or target.</source>
        <translation>%1指向不存在的决策点或目标。</translation>
    </message>
    <message>
        <source>%1 does not run from its decision point&apos;s link to its target&apos;s.</source>
        <translation>%1没有从其决策点所在的路段通往其目标所在的路段。</translation>
    </message>
    <message>
        <source>%1 passes links %2 and %3, which no connector joins.</source>
        <translation>%1经过路段 %2 和 %3，没有连接段连接它们。</translation>
    </message>
    <message>
        <source>The distribution of %1 decision point %2</source>
        <translation>%1决策点 %2 的分布</translation>
    </message>
    <message>
        <source>%1 is for no such decision point.</source>
        <translation>%1所属的决策点不存在。</translation>
    </message>
    <message>
        <source>%1 is for the unknown routing %2.</source>
        <translation>%1属于不存在的路径 %2。</translation>
    </message>
    <message>
        <source>%1 has a time window from %2 s to %3 s.</source>
        <translation>%1的时间窗为 %2 秒到 %3 秒。</translation>
    </message>
    <message>
        <source>%1 names toll routing %2 and toll lane %3, which its decision point does not lead to.</source>
        <translation>%1指定收费路径 %2 和收费车道 %3，其决策点并不通往它们。</translation>
    </message>
    <message>
        <source>%1 has the share %2.</source>
        <translation>%1的比例为 %2。</translation>
    </message>
    <message>
        <source>toll</source>
        <translation>收费</translation>
    </message>
    <message>
        <source>%1 names the unknown vehicle type %2.</source>
        <translation>%1指定了不存在的车型 %2。</translation>
    </message>
    <message>
        <source>parking</source>
        <translation>停车</translation>
    </message>
    <message>
        <source>%1 names parking routing %2 and region %3, which its decision point does not lead to.</source>
        <translation>%1指定停车路径 %2 和区域 %3，其决策点并不通往它们。</translation>
    </message>
    <message>
        <source>%1 names the unknown time distribution %2.</source>
        <translation>%1指定了不存在的时间分布 %2。</translation>
    </message>
    <message>
        <source>Toll time distribution %1</source>
        <translation>收费时间分布 %1</translation>
    </message>
    <message>
        <source>%1 has the service time %2 s.</source>
        <translation>%1的服务时间为 %2 秒。</translation>
    </message>
    <message>
        <source>%1 has the value %2 with the proportion %3.</source>
        <translation>%1的值 %2 的比例为 %3。</translation>
    </message>
    <message>
        <source>Toll lane %1</source>
        <translation>收费车道 %1</translation>
    </message>
    <message>
        <source>%1 has toll points %2 m long.</source>
        <translation>%1的收费点长 %2 米。</translation>
    </message>
    <message>
        <source>Toll point %1</source>
        <translation>收费点 %1</translation>
    </message>
    <message>
        <source>%1 lies outside its toll lane.</source>
        <translation>%1位于其收费车道之外。</translation>
    </message>
    <message>
        <source>%1 uses the unknown time distribution %2.</source>
        <translation>%1使用不存在的时间分布 %2。</translation>
    </message>
    <message>
        <source>Parking region %1</source>
        <translation>停车区域 %1</translation>
    </message>
    <message>
        <source>%1 has the parking time %2 s.</source>
        <translation>%1的停车时间为 %2 秒。</translation>
    </message>
    <message>
        <source>%1 has a mean, variance, parking speed or join gap that is negative or no number.</source>
        <translation>%1的均值、方差、停车速度或汇入间隙为负数或不是数字。</translation>
    </message>
    <message>
        <source>Parking stall %1</source>
        <translation>停车位 %1</translation>
    </message>
    <message>
        <source>%1 lies outside its region or has no usable size.</source>
        <translation>%1位于其区域之外或没有可用的大小。</translation>
    </message>
    <message>
        <source>Toll</source>
        <translation>收费</translation>
    </message>
    <message>
        <source>Parking</source>
        <translation>停车</translation>
    </message>
</context>
<context>
    <name>Simulation</name>
    <message>
        <source>There is no lane %1.</source>
        <translation>没有车道 %1。</translation>
    </message>
    <message>
        <source>There is no vehicle type %1.</source>
        <translation>没有车型 %1。</translation>
    </message>
    <message>
        <source>Lane %1 is %2 m long; %3 m is not on it.</source>
        <translation>车道 %1 长 %2 米；%3 米不在车道上。</translation>
    </message>
    <message>
        <source>A speed of %1 m/s is not one a vehicle can drive.</source>
        <translation>%1 米/秒不是车辆能行驶的速度。</translation>
    </message>
    <message>
        <source>There is no pedestrian path %1.</source>
        <translation>没有行人路径 %1。</translation>
    </message>
    <message>
        <source>There is no pedestrian type %1.</source>
        <translation>没有行人类型 %1。</translation>
    </message>
    <message>
        <source>A speed of %1 m/s is not one a pedestrian can walk.</source>
        <translation>%1 米/秒不是行人能行走的速度。</translation>
    </message>
    <message>
        <source>Someone stands at the start of pedestrian path %1.</source>
        <translation>行人路径 %1 的起点有人站着。</translation>
    </message>
    <message>
        <source>The plug-in does not let the run start (beforeStart).</source>
        <translation>插件不允许开始运行（beforeStart）。</translation>
    </message>
</context>
<context>
    <name>SimulationNetwork</name>
    <message>
        <source>Toll or parking routing %1 leads nowhere: no lane leads from link %2 to link %3.</source>
        <translation>收费或停车路径 %1 无法通行：没有从路段 %2 到路段 %3 的车道。</translation>
    </message>
    <message>
        <source>%1 has a speed limit of 0 km/h, so nothing could move on it.</source>
        <translation>%1的限速为 0 千米/小时，任何车辆都无法在其上行驶。</translation>
    </message>
    <message>
        <source>Link %1</source>
        <translation>路段 %1</translation>
    </message>
    <message>
        <source>Connector %1</source>
        <translation>连接段 %1</translation>
    </message>
    <message>
        <source>The network has no flows, so no vehicle would ever enter it.</source>
        <translation>路网没有流量，任何车辆都不会驶入。</translation>
    </message>
    <message>
        <source>The scene&apos;s signal lamp %1 stands on no lane of the network.</source>
        <translation>场景的信号灯 %1 不在路网的任何车道上。</translation>
    </message>
    <message>
        <source>Signal plan %1 (&quot;%2&quot;) has no phases.</source>
        <translation>信控方案 %1（“%2”）没有相位。</translation>
    </message>
    <message>
        <source>Signal plan %1 (&quot;%2&quot;) has a cycle of %3 s; a plan needs a cycle above 0 s.</source>
        <translation>信控方案 %1（“%2”）的周期为 %3 秒；周期须大于 0 秒。</translation>
    </message>
    <message>
        <source>Signal plan %1 (&quot;%2&quot;) drives the signal lamp %3, which the network does not have.</source>
        <translation>信控方案 %1（“%2”）控制信号灯 %3，路网中没有该信号灯。</translation>
    </message>
    <message>
        <source>Signal lamp %1 is in signal plans %2 and %3 of different controllers; a lamp follows one controller.</source>
        <translation>信号灯 %1 属于不同信号机的信控方案 %2 和 %3；一个信号灯只跟随一个信号机。</translation>
    </message>
    <message>
        <source>A scene&apos;s signal lamp follows the phase %1, which no signal plan has.</source>
        <translation>场景的信号灯跟随相位 %1，没有任何信控方案有该相位。</translation>
    </message>
    <message>
        <source>Routing %1 (&quot;%2&quot;) has no links.</source>
        <translation>路径 %1（“%2”）没有路段。</translation>
    </message>
    <message>
        <source>Routing %1 (&quot;%2&quot;) leads nowhere: no connector goes from link %3 to link %4.</source>
        <translation>路径 %1（“%2”）无法通行：没有从路段 %3 到路段 %4 的连接段。</translation>
    </message>
    <message>
        <source>Routing %1 (&quot;%2&quot;) starts on link %3, not on link %4 where its decision point %5 stands.</source>
        <translation>路径 %1（“%2”）起于路段 %3，而不是其决策点 %5 所在的路段 %4。</translation>
    </message>
    <message>
        <source>Flow %1 uses vehicle composition %2, which has no vehicle types.</source>
        <translation>流量 %1 使用车型组成 %2，该组成没有车型。</translation>
    </message>
    <message>
        <source>Flow %1 follows routing %2, which starts on link %3, not on the flow&apos;s link %4.</source>
        <translation>流量 %1 沿路径 %2 行驶，该路径起于路段 %3，而不是流量所在的路段 %4。</translation>
    </message>
    <message>
        <source>Bus line %1 (&quot;%2&quot;) leads nowhere: no lane goes from link %3 to link %4.</source>
        <translation>公交线路 %1（“%2”）无法通行：没有从路段 %3 到路段 %4 的车道。</translation>
    </message>
    <message>
        <source>Dispatch interval %1 uses vehicle composition %2, which has no vehicle types.</source>
        <translation>发车间隔 %1 使用车型组成 %2，该组成没有车型。</translation>
    </message>
</context>
<context>
    <name>SqlRowReader</name>
    <message>
        <source>a whole number above 0</source>
        <translation>大于 0 的整数</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>整数</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>%1 到 %2 的整数</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>a JSON object</source>
        <translation>JSON 对象</translation>
    </message>
    <message>
        <source>one of &quot;%1&quot;</source>
        <translation>“%1”之一</translation>
    </message>
    <message>
        <source>the %1 table has no column %2.</source>
        <translation>表 %1 没有列 %2。</translation>
    </message>
    <message>
        <source>the %1 table has a row (id %2) whose %3 is not %4.</source>
        <translation>表 %1 中有一行（编号 %2）的 %3 不是%4。</translation>
    </message>
    <message>
        <source>the %1 table has a row whose %2 is not %3.</source>
        <translation>表 %1 中有一行的 %2 不是%3。</translation>
    </message>
</context>
<context>
    <name>SqliteConnection</name>
    <message>
        <source>access permission denied</source>
        <translation>访问权限被拒绝</translation>
    </message>
    <message>
        <source>database is locked</source>
        <translation>数据库已被锁定</translation>
    </message>
    <message>
        <source>database table is locked</source>
        <translation>数据库表已被锁定</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>attempt to write a readonly database</source>
        <translation>试图写入只读数据库</translation>
    </message>
    <message>
        <source>disk I/O error</source>
        <translation>磁盘输入/输出错误</translation>
    </message>
    <message>
        <source>database disk image is malformed</source>
        <translation>数据库文件已损坏</translation>
    </message>
    <message>
        <source>database or disk is full</source>
        <translation>数据库或磁盘已满</translation>
    </message>
    <message>
        <source>unable to open database file</source>
        <translation>无法打开数据库文件</translation>
    </message>
    <message>
        <source>string or blob too big</source>
        <translation>字符串或二进制数据过大</translation>
    </message>
    <message>
        <source>file is not a database</source>
        <translation>文件不是数据库</translation>
    </message>
    <message>
        <source>the SQLite driver of Qt (QSQLITE) is not installed</source>
        <translation>未安装 Qt 的 SQLite 驱动（QSQLITE）</translation>
    </message>
    <message>
        <source>the database is not open</source>
        <translation>数据库没有打开</translation>
    </message>
    <message>
        <source>parameter count mismatch</source>
        <translation>参数个数不符</translation>
    </message>
</context>
</TS>
