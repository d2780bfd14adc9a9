<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>MInputListWidget</name>
    <message>
        <source>刷新输入节点</source>
        <translation>Refresh input node</translation>
    </message>
</context>
<context>
    <name>MPreviewListWidget</name>
    <message>
        <source>信号预览</source>
        <translation>Signal preview</translation>
    </message>
</context>
<context>
    <name>PreviewControlWidget</name>
    <message>
        <source>无信号</source>
        <translation>No signal</translation>
    </message>
</context>
</TS>
