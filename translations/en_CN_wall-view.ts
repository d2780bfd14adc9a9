<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>CScreenWidget</name>
    <message>
        <source>000%1</source>
        <translation>000%1</translation>
    </message>
    <message>
        <source>屏幕IP: %1</source>
        <translation>Screen IP: %1</translation>
    </message>
    <message>
        <source>屏幕IP: 未绑定</source>
        <translation>Screen IP: unbound</translation>
    </message>
    <message>
        <source>上传底图</source>
        <translation>Upload base map</translation>
    </message>
    <message>
        <source>上传字幕</source>
        <translation>Upload subtitles</translation>
    </message>
</context>
<context>
    <name>CWindowWidget</name>
    <message>
        <source>置顶</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>置底</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>窗口放大</source>
        <translation>Window enlargement</translation>
    </message>
    <message>
        <source>窗口缩小</source>
        <translation>Window reduction</translation>
    </message>
    <message>
        <source>锁定位置</source>
        <translation>Lock position</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>主码流</source>
        <translation>MainStream</translation>
    </message>
    <message>
        <source>次码流</source>
        <translation>xsubstream</translation>
    </message>
    <message>
        <source>输入:%1</source>
        <translation>Input:%1</translation>
    </message>
    <message>
        <source>[无信号]</source>
        <translation>[No signal]</translation>
    </message>
    <message>
        <source>[无效窗]</source>
        <translation>[Invalid Window]</translation>
    </message>
    <message>
        <source>窗口位置：</source>
        <translation>Window position:</translation>
    </message>
    <message>
        <source>窗口大小：</source>
        <translation>Window size:</translation>
    </message>
</context>
</TS>
