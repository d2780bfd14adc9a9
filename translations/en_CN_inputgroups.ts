<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>MInputGroupDialog</name>
    <message>
        <source>输入分组</source>
        <translation>Input group</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>输入节点列表</source>
        <translation>Input node list</translation>
    </message>
    <message>
        <source>当前组输入节点列表</source>
        <translation>Current group input node list</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>分组已超过上限!</source>
        <translation>Group has exceeded the limit!</translation>
    </message>
    <message>
        <source>添加输入分组</source>
        <translation>Add input group</translation>
    </message>
    <message>
        <source>输入分组%1</source>
        <translation>Input group %1</translation>
    </message>
    <message>
        <source>输入分组重命名</source>
        <translation>Input group rename</translation>
    </message>
    <message>
        <source>  保存成功!  </source>
        <translation>  Saved successfully!  </translation>
    </message>
    <message>
        <source>配置文件保存失败: %1</source>
        <translation>Could not save the configuration file: %1</translation>
    </message>
</context>
</TS>
