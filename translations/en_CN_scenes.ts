<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>BroadcastingWindow</name>
    <message>
        <source>场景号</source>
        <translation>Scene number</translation>
    </message>
    <message>
        <source>场景名称</source>
        <translation>Scene Name</translation>
    </message>
    <message>
        <source>间隔(S)</source>
        <translation>Interval(S)</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set up</translation>
    </message>
    <message>
        <source>启动轮巡</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>关闭轮巡</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>轮询间隔(s)</source>
        <translation>Interval(s)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>表格数据为空!</source>
        <translation>The table data is empty!</translation>
    </message>
    <message>
        <source>请至少勾选一个节点!</source>
        <translation>Please select at least one node!</translation>
    </message>
    <message>
        <source>场景轮巡设置成功!</source>
        <translation>Scene polling setting successful!</translation>
    </message>
    <message>
        <source>场景轮巡启动成功!</source>
        <translation>Scene polling successfully started!</translation>
    </message>
    <message>
        <source>场景轮巡停止成功!</source>
        <translation>Scene polling stopped successfully!</translation>
    </message>
    <message>
        <source>配置文件保存失败: %1</source>
        <translation>Could not save the configuration file: %1</translation>
    </message>
</context>
<context>
    <name>MSenceListWidget</name>
    <message>
        <source>场景轮巡</source>
        <translation>Scene polling</translation>
    </message>
    <message>
        <source>场景保存</source>
        <translation>Scene save</translation>
    </message>
    <message>
        <source>场景调用</source>
        <translation>Scene call</translation>
    </message>
    <message>
        <source>场景删除</source>
        <translation>Scene deletion</translation>
    </message>
    <message>
        <source>场景清除</source>
        <translation>Scene clear</translation>
    </message>
    <message>
        <source>名称不能包含字符 &quot; ; , { } #</source>
        <translation>The name cannot contain &quot; ; , { } #</translation>
    </message>
    <message>
        <source>场景列表</source>
        <translation>Scene list</translation>
    </message>
    <message>
        <source>请选中要调用的场景!</source>
        <translation>Please select the scene to call!</translation>
    </message>
    <message>
        <source>确认删除已选定场景?</source>
        <translation>Are you sure to delete the selected scene?</translation>
    </message>
    <message>
        <source>请选中要删除的场景!</source>
        <translation>Please select the scene to delete!</translation>
    </message>
    <message>
        <source>确认清空所有场景?</source>
        <translation>Are you sure to clear all scenes?</translation>
    </message>
    <message>
        <source>场景重命名</source>
        <translation>Scene rename</translation>
    </message>
    <message>
        <source>名称不能为空!</source>
        <translation>The name cannot be empty!</translation>
    </message>
    <message>
        <source>场景轮巡设置</source>
        <translation>Scene polling set</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
</context>
<context>
    <name>MSenceSaveDialog</name>
    <message>
        <source>场景保存</source>
        <translation>Scene save</translation>
    </message>
    <message>
        <source>场景名称：</source>
        <translation>Scene name:</translation>
    </message>
    <message>
        <source>场景编号：</source>
        <translation>Scene number:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>场景</source>
        <translation>Scene</translation>
    </message>
    <message>
        <source>最多输入8个字符</source>
        <translation>Enter a maximum of 8 characters</translation>
    </message>
    <message>
        <source>场景超出最大数量！</source>
        <translation>The number of scenes exceeds the maximum limit!</translation>
    </message>
    <message>
        <source>场景名称不能为空！</source>
        <translation>The scene name cannot be empty!</translation>
    </message>
    <message>
        <source>场景名称超出最大长度！</source>
        <translation>Scene name exceeds maximum length!</translation>
    </message>
    <message>
        <source>本组无窗口,保存失败！</source>
        <translation>This group has no window, save failed!</translation>
    </message>
    <message>
        <source>该场景已在分组使用,请使用其他场景编号！</source>
        <translation>This scene is already used in the group, please use another scene number!</translation>
    </message>
    <message>
        <source>确认覆盖已有场景?</source>
        <translation>Want to overwrite an existing scene?</translation>
    </message>
</context>
</TS>
