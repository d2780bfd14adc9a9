<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_CN" sourcelanguage="zh_CN">
<context>
    <name>InputOutputSetRightTableWidget</name>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>当前值</source>
        <translation>Current value</translation>
    </message>
    <message>
        <source>修改值</source>
        <translation>Modify Value</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>notes</translation>
    </message>
</context>
<context>
    <name>scanSetup</name>
    <message>
        <source>添加输入分组</source>
        <translation>Add input group</translation>
    </message>
    <message>
        <source>输入分组重命名</source>
        <translation>Input group rename</translation>
    </message>
    <message>
        <source>场景重命名</source>
        <translation>Scene rename</translation>
    </message>
    <message>
        <source>输出分组重命名</source>
        <translation>Output group rename</translation>
    </message>
    <message>
        <source>本地网络IP:</source>
        <translation>Local network IP:</translation>
    </message>
    <message>
        <source>正常扫描</source>
        <translation>Normal scan</translation>
    </message>
    <message>
        <source>跨网络扫描</source>
        <translation>Cross network scanning</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>分组名称:</source>
        <translation>Group name:</translation>
    </message>
    <message>
        <source>请输入名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>名称不能为空!</source>
        <translation>The name cannot be empty!</translation>
    </message>
</context>
</TS>
