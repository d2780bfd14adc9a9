<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>ScreenGroupManagementWidget</name>
    <message>
        <source>配置文件保存失败: %1</source>
        <translation>Could not save the configuration file: %1</translation>
    </message>
</context>
<context>
    <name>ClientSetupDialog</name>
    <message>
        <source>点击此按钮可以备份客户端的当前配置。</source>
        <translation>Click this button to back up the client&apos;s current settings.</translation>
    </message>
    <message>
        <source>客户端版本:V1.0.1.0</source>
        <translation>Client version: V1.0.1.0</translation>
    </message>
</context>
</TS>
