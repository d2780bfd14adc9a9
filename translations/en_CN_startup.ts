<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>ApplicationCrashHandler</name>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>程序异常崩溃捕获！
errCode：%1 
errAddr：%2</source>
        <translation>Program crash caught!
errCode: %1 
errAddr: %2</translation>
    </message>
</context>
</TS>
