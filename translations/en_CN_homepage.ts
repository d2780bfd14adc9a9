<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>HomePageWidget</name>
    <message>
        <source>输入预览</source>
        <translation>Input Preview</translation>
    </message>
    <message>
        <source>请选中要切换的输入源</source>
        <translation>Please select the input source to switch to</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>Clear screen</translation>
    </message>
    <message>
        <source>确认清除当前分组所有窗口？</source>
        <translation>Are you sure to clear all windows in the current group?</translation>
    </message>
    <message>
        <source>分组已切换，未清屏!</source>
        <translation>The group was switched; the screen was not cleared!</translation>
    </message>
</context>
</TS>
