<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>ClientSetupDialog</name>
    <message>
        <source>视频墙配置正在下发，请完成后再导入!</source>
        <translation>A video wall is being configured; import again when it is done!</translation>
    </message>
    <message>
        <source>导入配置文件成功，备份中的账号密码无法用本机密钥读取，已保留当前账号!</source>
        <translation>Configuration imported; the backup's account passwords cannot be read with this installation's key, so the current accounts were kept!</translation>
    </message>
    <message>
        <source>所有文件(*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
</TS>
