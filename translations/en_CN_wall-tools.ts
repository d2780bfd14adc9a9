<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>BaseMapSetUp</name>
    <message>
        <source>底图设置</source>
        <translation>Base map setup</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation>Select picture</translation>
    </message>
    <message>
        <source>图片文件(*.jpg)</source>
        <translation>Image file (*.jpg)</translation>
    </message>
</context>
<context>
    <name>BaseMapUploadSetUp</name>
    <message>
        <source>选择图片</source>
        <translation>Select picture</translation>
    </message>
    <message>
        <source>图片文件(*.jpg)</source>
        <translation>Image file (*.jpg)</translation>
    </message>
    <message>
        <source>文件不存在!</source>
        <translation>The file does not exist!</translation>
    </message>
    <message>
        <source>图片打开失败!</source>
        <translation>Image opening failed!</translation>
    </message>
    <message>
        <source>图片分辨率必须为1920x1080!</source>
        <translation>The image resolution must be 1920x1080!</translation>
    </message>
    <message>
        <source>图片大小需在200KB~10M之内!</source>
        <translation>The image size should be within 200KB~10M!</translation>
    </message>
</context>
<context>
    <name>MSubTitleDialog</name>
    <message>
        <source>字幕设置</source>
        <translation>Subtitle set</translation>
    </message>
    <message>
        <source>微软雅黑</source>
        <translation>Microsoft YaHei</translation>
    </message>
    <message>
        <source>选择字体</source>
        <translation>Select font</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>Select color</translation>
    </message>
    <message>
        <source>透明</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>左滚动</source>
        <translation>Left scroll</translation>
    </message>
    <message>
        <source>右滚动</source>
        <translation>Right roll</translation>
    </message>
    <message>
        <source>上传字幕</source>
        <translation>Upload subtitles</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>字体设置：</source>
        <translation>Font set:</translation>
    </message>
    <message>
        <source>文字颜色：</source>
        <translation>Text color:</translation>
    </message>
    <message>
        <source>背景颜色：</source>
        <translation>Background color:</translation>
    </message>
    <message>
        <source>显示位置和大小：</source>
        <translation>Display position and size:</translation>
    </message>
    <message>
        <source>显示X：</source>
        <translation>Display X:</translation>
    </message>
    <message>
        <source>显示Y：</source>
        <translation>Display Y:</translation>
    </message>
    <message>
        <source>高度：</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>滚动模式:</source>
        <translation>Rolling mode:</translation>
    </message>
    <message>
        <source>滚动时间：</source>
        <translation>Scrolling time:</translation>
    </message>
    <message>
        <source>字幕开关：</source>
        <translation>Subtitles switch:</translation>
    </message>
    <message>
        <source>取值范围：</source>
        <translation>Value range:</translation>
    </message>
    <message>
        <source>选择字体颜色</source>
        <translation>Select font color</translation>
    </message>
    <message>
        <source>选择背景颜色</source>
        <translation>Select background color</translation>
    </message>
    <message>
        <source>字幕设置成功!</source>
        <translation>Subtitles set successfully!</translation>
    </message>
</context>
<context>
    <name>SplitWindowModeDialog</name>
    <message>
        <source>分窗模式</source>
        <translation>Split window</translation>
    </message>
    <message>
        <source>行列设置:</source>
        <translation>Mode set:</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>布局一</source>
        <translation>Layout one</translation>
    </message>
    <message>
        <source>布局二</source>
        <translation>Layout two</translation>
    </message>
    <message>
        <source>布局三</source>
        <translation>Layout three</translation>
    </message>
    <message>
        <source>布局四</source>
        <translation>Layout four</translation>
    </message>
    <message>
        <source>保存配置</source>
        <translation>Save config</translation>
    </message>
    <message>
        <source>请选中要修改的布局!</source>
        <translation>Please select the layout to be modified!</translation>
    </message>
    <message>
        <source>布局名称不能为空!</source>
        <translation>Layout name cannot be empty!</translation>
    </message>
    <message>
        <source>名称超出显示长度!</source>
        <translation>The name exceeds the displayed length!</translation>
    </message>
    <message>
        <source>保存配置成功!</source>
        <translation>Save configuration successfully!</translation>
    </message>
</context>
</TS>
