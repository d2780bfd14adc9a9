<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>UdpCommunication</name>
    <message>
        <source>设置成功!</source>
        <translation>Set successful!</translation>
    </message>
</context>
</TS>
