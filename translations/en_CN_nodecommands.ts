<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>NodeCommandExecutor</name>
    <message>
        <source>请选中要修改的节点!</source>
        <translation>Please select the node to be modified!</translation>
    </message>
    <message>
        <source>请勾选要修改的参数!</source>
        <translation>Please check the parameters to be modified!</translation>
    </message>
    <message>
        <source>IP格式错误!</source>
        <translation>IP format error!</translation>
    </message>
    <message>
        <source>子网掩码格式错误!</source>
        <translation>Subnet mask format error!</translation>
    </message>
    <message>
        <source>网关格式错误!</source>
        <translation>Gateway format error!</translation>
    </message>
    <message>
        <source>参数值无效!</source>
        <translation>Invalid parameter value!</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Restore default</translation>
    </message>
    <message>
        <source>提示：对已选定的节点进行恢复默认配置。</source>
        <translation>Tip: restore the default configuration of the selected nodes.</translation>
    </message>
    <message>
        <source>请选中或者勾选节点!</source>
        <translation>Please select or check the node!</translation>
    </message>
    <message>
        <source>节点开始重启!</source>
        <translation>Node restarts!</translation>
    </message>
    <message>
        <source>文件错误!</source>
        <translation>File error!</translation>
    </message>
    <message>
        <source>图片不符合标准，请重新选择!</source>
        <translation>The image does not meet the standard, please choose again!</translation>
    </message>
    <message>
        <source>底图上传成功!</source>
        <translation>Base map uploaded successfully!</translation>
    </message>
    <message>
        <source>底图上传失败!</source>
        <translation>Base map uploaded failed!</translation>
    </message>
    <message>
        <source>上一条设置尚未完成!</source>
        <translation>The previous setting is not finished yet!</translation>
    </message>
</context>
</TS>
