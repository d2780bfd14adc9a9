<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>MScreenViewWidget</name>
    <message>
        <source>请重新选择输入源!</source>
        <translation>Please select the input source again!</translation>
    </message>
</context>
</TS>
