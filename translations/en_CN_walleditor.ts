<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>ScreenGroupManagementWidget</name>
    <message>
        <source>单屏图像大小必须为1到16384的整数！</source>
        <translation>The single screen size must be a whole number from 1 to 16384!</translation>
    </message>
    <message>
        <source>绑定IP格式错误！</source>
        <translation>The bind IP is not a valid address!</translation>
    </message>
    <message>
        <source>起始位置和宽高必须为整数！</source>
        <translation>Position, width and height must be whole numbers!</translation>
    </message>
    <message>
        <source>窗口宽高不能小于100！</source>
        <translation>Width and height cannot be less than 100!</translation>
    </message>
    <message>
        <source>窗口超出拼接墙范围！</source>
        <translation>The window leaves the splicing wall!</translation>
    </message>
    <message>
        <source>该输出不属于当前视频墙！</source>
        <translation>This output does not belong to the current video wall!</translation>
    </message>
    <message>
        <source>拼接规模或单屏大小已修改，请先点击“配置”！</source>
        <translation>The splicing scale or screen size has changed, please click &quot;Set&quot; first!</translation>
    </message>
    <message>
        <source>输出分组重命名</source>
        <translation>Output group rename</translation>
    </message>
    <message>
        <source>拼接屏配置</source>
        <translation>Splicing screen</translation>
    </message>
    <message>
        <source>修改名称</source>
        <translation>Change name</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>屏号:</source>
        <translation>Screen ID:</translation>
    </message>
    <message>
        <source>配置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>输出列表</source>
        <translation>Output list</translation>
    </message>
    <message>
        <source>视频墙名称</source>
        <translation>Video wall name</translation>
    </message>
    <message>
        <source>单屏设置</source>
        <translation>Single screen setup</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>New add</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>解除绑定</source>
        <translation>Unbind</translation>
    </message>
    <message>
        <source>解除所有绑定</source>
        <translation>Unbind all</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>分组名称:</source>
        <translation>Group name:</translation>
    </message>
    <message>
        <source>名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>拼接规模 行:</source>
        <translation>Splicing scale Row:</translation>
    </message>
    <message>
        <source>列:</source>
        <translation>Column:</translation>
    </message>
    <message>
        <source>单屏图像大小:</source>
        <translation>Single screen image size:</translation>
    </message>
    <message>
        <source>绑定IP:</source>
        <translation>Bind IP:</translation>
    </message>
    <message>
        <source>起始X:</source>
        <translation>Starting X:</translation>
    </message>
    <message>
        <source>起始Y:</source>
        <translation>Starting Y:</translation>
    </message>
    <message>
        <source>宽度W:</source>
        <translation>Width W:</translation>
    </message>
    <message>
        <source>高度H:</source>
        <translation>Height H:</translation>
    </message>
    <message>
        <source>总拼接大小 宽:</source>
        <translation>Total splice size width:</translation>
    </message>
    <message>
        <source>高:</source>
        <translation>High:</translation>
    </message>
    <message>
        <source>墙UUID:</source>
        <translation>Wall UUID:</translation>
    </message>
    <message>
        <source>当前IP已经绑定!</source>
        <translation>The current IP has already been bound!</translation>
    </message>
    <message>
        <source>屏幕名称不能为空！</source>
        <translation>The screen name cannot be empty!</translation>
    </message>
    <message>
        <source>名称不能包含 ; , # $ 字符！</source>
        <translation>The name cannot contain the characters ; , # $!</translation>
    </message>
    <message>
        <source>未找到输出分组，保存失败！</source>
        <translation>No output group found, saving failed!</translation>
    </message>
    <message>
        <source>当前uuid已经使用！</source>
        <translation>The current uuid is already in use!</translation>
    </message>
</context>
</TS>
