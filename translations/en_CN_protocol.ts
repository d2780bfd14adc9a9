<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>UdpCommunication</name>
    <message>
        <source>禁用</source>
        <translation>Stopt use</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Start use</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>否</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>是</source>
        <translation>YES</translation>
    </message>
    <message>
        <source>主</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>从</source>
        <translation>Slave</translation>
    </message>
    <message>
        <source>纯色</source>
        <translation>Solid color</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>不启用</source>
        <translation>Not use</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>Receive</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>大液晶</source>
        <translation>Large LCD</translation>
    </message>
    <message>
        <source>小液晶</source>
        <translation>Small LCD</translation>
    </message>
    <message>
        <source>0.96双色4pin</source>
        <translation>0.96 dual color 4pin</translation>
    </message>
    <message>
        <source>0.96双色7pin</source>
        <translation>0.96 dual color 7pin</translation>
    </message>
    <message>
        <source>1.29单色4pin</source>
        <translation>1.29 monochrome 4pin</translation>
    </message>
    <message>
        <source>1.29单色7pin</source>
        <translation>1.29 monochrome 7pin</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Middle</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>极高</source>
        <translation>Extremely high</translation>
    </message>
</context>
</TS>
