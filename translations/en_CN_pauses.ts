<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_CN" sourcelanguage="zh_CN">
<context>
    <name>BaseMapSetUp</name>
    <message>
        <source>底图上传失败: %1</source>
        <translation>Base map upload failed: %1</translation>
    </message>
</context>
<context>
    <name>NodeCommandExecutor</name>
    <message>
        <source>底图上传失败: %1</source>
        <translation>Base map upload failed: %1</translation>
    </message>
</context>
</TS>
