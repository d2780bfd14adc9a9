<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_CN" sourcelanguage="zh_CN">
<context>
    <name>MLoginDialog</name>
    <message>
        <source>没有可用的本机IP地址，无法与设备通信！</source>
        <translation>No usable local IP address: no device can be reached!</translation>
    </message>
    <message>
        <source>本机地址 %1 绑定UDP端口 %2 失败，无法与设备通信！</source>
        <translation>Could not bind UDP port %2 on %1: no device can be reached!</translation>
    </message>
    <message>
        <source>本机地址 %1 的UDP端口 %2 已被其他程序占用，设备的回复可能发给它！</source>
        <translation>Another program also holds UDP port %2 on %1: device replies may go to it!</translation>
    </message>
</context>
</TS>
