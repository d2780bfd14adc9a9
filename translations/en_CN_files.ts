<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_CN" sourcelanguage="zh_CN">
<context>
    <name>ClientSetupDialog</name>
    <message>
        <source>导出配置文件失败: %1</source>
        <translation>Failed to export the configuration file: %1</translation>
    </message>
    <message>
        <source>配置文件保存失败，已取消导出: %1</source>
        <translation>Failed to save the configuration files, export cancelled: %1</translation>
    </message>
</context>
</TS>
