<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_CN">
<context>
    <name>InputConfigurationWidget</name>
    <message>
        <source>默认分组</source>
        <translation>Default group</translation>
    </message>
    <message>
        <source>与输入分辨率一致</source>
        <translation>Consistent with input resolution</translation>
    </message>
    <message>
        <source>输入状态</source>
        <translation>Input state</translation>
    </message>
    <message>
        <source>输出名称</source>
        <translation>Output name</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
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
    <name>OutputConfigurationWidget</name>
    <message>
        <source>输出状态</source>
        <translation>Output state</translation>
    </message>
    <message>
        <source>输出名称</source>
        <translation>Output name</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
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
</TS>
