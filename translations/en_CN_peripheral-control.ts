<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>PeripheralControIOTableView</name>
    <message>
        <source>开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>PeripheralControlDialog</name>
    <message>
        <source>外设控制</source>
        <translation>Peripheral control</translation>
    </message>
    <message>
        <source> 外设控制</source>
        <translation> Peripheral control</translation>
    </message>
    <message>
        <source>表格数据保存失败!</source>
        <translation>Table data save failed!</translation>
    </message>
</context>
<context>
    <name>PeripheralControlWidget</name>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>表格数据导入失败!</source>
        <translation>Table data import failed!</translation>
    </message>
    <message>
        <source>表格数据导入成功!</source>
        <translation>Table data import successful!</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Select file</translation>
    </message>
    <message>
        <source>文件(*.csv)</source>
        <translation>File(*.csv)</translation>
    </message>
    <message>
        <source>表格数据导出成功!</source>
        <translation>Table data export successful!</translation>
    </message>
</context>
<context>
    <name>PeripheralTableView</name>
    <message>
        <source>序号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>节点IP地址</source>
        <translation>Node IP address</translation>
    </message>
    <message>
        <source>数据格式</source>
        <translation>Data format</translation>
    </message>
    <message>
        <source>指令</source>
        <translation>Instruct</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>notes</translation>
    </message>
    <message>
        <source>发送指令</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>开关控制</source>
        <translation>Switch control</translation>
    </message>
    <message>
        <source>红外指令</source>
        <translation>Infrared command</translation>
    </message>
    <message>
        <source>节点IP地址错误!</source>
        <translation>Node IP address error!</translation>
    </message>
    <message>
        <source>指令不能为空!</source>
        <translation>The instruction cannot be empty!</translation>
    </message>
</context>
</TS>
