<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>ClientSetupDialog</name>
    <message>
        <source>语言切换失败!</source>
        <translation>Failed to switch the language!</translation>
    </message>
</context>
<context>
    <name>MLoginDialog</name>
    <message>
        <source>本机账号密钥缺失，无法登录！</source>
        <translation>Account key missing: cannot log in!</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>以下配置文件未能保存，本次的修改已丢失：
%1</source>
        <translation>These settings files could not be saved; this session&apos;s changes to them are lost:
%1</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>另一个实例正在运行但没有应答，本次启动退出。</source>
        <translation>Another instance is running but does not answer: this start ends.</translation>
    </message>
</context>
<context>
    <name>SplitWindowModeDialog</name>
    <message>
        <source>保存配置失败!</source>
        <translation>Failed to save the configuration!</translation>
    </message>
</context>
</TS>
