<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>MScreenGroupManage</name>
    <message>
        <source>屏幕分组%1</source>
        <translation>Screen group %1</translation>
    </message>
</context>
</TS>
