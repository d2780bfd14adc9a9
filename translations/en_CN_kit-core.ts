<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>FHelper</name>
    <message>
        <source>导出表格</source>
        <translation>Export Table</translation>
    </message>
    <message>
        <source>file (*.csv)</source>
        <translation>file (*.csv)</translation>
    </message>
</context>
</TS>
