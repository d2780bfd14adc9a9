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
        <source>本机的账号密钥文件缺失或无法读取，无法登录！</source>
        <translation>This installation&apos;s account key file is missing or unreadable: nobody can log in!</translation>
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
        <source>另一个本程序实例似乎正在运行，但没有应答。为避免两个实例同时修改配置文件，本次启动将退出。</source>
        <translation>Another instance of this program seems to be running but does not answer. So that two instances do not change the same settings files, this start ends here.</translation>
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
