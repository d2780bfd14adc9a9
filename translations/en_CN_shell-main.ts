<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>InputConfigurationWidget</name>
    <message>
        <source>在线</source>
        <translation>On line</translation>
    </message>
    <message>
        <source>已同步</source>
        <translation>synchronized</translation>
    </message>
    <message>
        <source>未同步</source>
        <translation>unsynchronized</translation>
    </message>
</context>
<context>
    <name>InputOutputSettingsWidget</name>
    <message>
        <source>输出名称</source>
        <translation>Output name</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>输入状态</source>
        <translation>Input state</translation>
    </message>
    <message>
        <source>输出状态</source>
        <translation>Output state</translation>
    </message>
    <message>
        <source>版本号</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>主从</source>
        <translation>Master-slave</translation>
    </message>
    <message>
        <source>USB接口</source>
        <translation>USB port</translation>
    </message>
</context>
<context>
    <name>MInputListWidget</name>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>默认分组</source>
        <translation>Default group</translation>
    </message>
</context>
<context>
    <name>MSenceListWidget</name>
    <message>
        <source>场景列表</source>
        <translation>Scene list</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>视频处理管理软件</source>
        <translation>Video processing management software</translation>
    </message>
</context>
<context>
    <name>OutputConfigurationWidget</name>
    <message>
        <source>在线</source>
        <translation>On line</translation>
    </message>
    <message>
        <source>已同步</source>
        <translation>synchronized</translation>
    </message>
    <message>
        <source>未同步</source>
        <translation>unsynchronized</translation>
    </message>
</context>
<context>
    <name>OutputGroupWidget</name>
    <message>
        <source>输出分组%1</source>
        <translation>Output Group %1</translation>
    </message>
</context>
<context>
    <name>ScreenGroupManagementWidget</name>
    <message>
        <source>输出分组</source>
        <translation>Output groups</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>电视墙</source>
        <translation>Video wall</translation>
    </message>
    <message>
        <source>输出分组%1</source>
        <translation>Output Group %1</translation>
    </message>
</context>
<context>
    <name>TopSetWidget</name>
    <message>
        <source>主页</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>输入设置</source>
        <translation>Input set</translation>
    </message>
    <message>
        <source>输出设置</source>
        <translation>Output set</translation>
    </message>
    <message>
        <source>输出映射</source>
        <translation>Output mapping</translation>
    </message>
    <message>
        <source>外设控制</source>
        <translation>Peripheral</translation>
    </message>
    <message>
        <source>分窗模式</source>
        <translation>Split window</translation>
    </message>
    <message>
        <source>客户端设置</source>
        <translation>Client set</translation>
    </message>
</context>
<context>
    <name>TopToolbarWidget</name>
    <message>
        <source>切换所有</source>
        <translation>Switch all</translation>
    </message>
    <message>
        <source>矩阵模式</source>
        <translation>Matrix mode</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>布局一</source>
        <translation>Layout one</translation>
    </message>
    <message>
        <source>布局二</source>
        <translation>Layout two</translation>
    </message>
    <message>
        <source>布局三</source>
        <translation>Layout three</translation>
    </message>
    <message>
        <source>布局四</source>
        <translation>Layout four</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>Clear screen</translation>
    </message>
</context>
</TS>
