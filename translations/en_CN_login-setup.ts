<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>ClientSetupDialog</name>
    <message>
        <source>客户端设置</source>
        <translation>Client setup</translation>
    </message>
    <message>
        <source>导入配置</source>
        <translation>Import configuration</translation>
    </message>
    <message>
        <source>请点击“浏览”选择配置文件，然后点击“确定”按钮。</source>
        <translation>Please click &quot;Browse&quot; to select the profile and then click the &quot;OK&quot; button.</translation>
    </message>
    <message>
        <source>导出配置</source>
        <translation>Export configuration</translation>
    </message>
    <message>
        <source>语言设置</source>
        <translation>Language settings</translation>
    </message>
    <message>
        <source>注意:修改语言后需重启软件生效!</source>
        <translation>Attention: After modifying the language, the software needs to be restarted to take effect!</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>Simplified Chinese</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>导入配置文件失败!</source>
        <translation>Failed to import configuration file!</translation>
    </message>
    <message>
        <source>导入配置文件成功!</source>
        <translation>Importing configuration file successful!</translation>
    </message>
    <message>
        <source>导出配置文件成功!</source>
        <translation>Successfully exported configuration file!</translation>
    </message>
    <message>
        <source>语言切换成功，重启软件生效!</source>
        <translation>Language switch successful, software restart takes effect!</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Select file</translation>
    </message>
    <message>
        <source>文件(*.zip)</source>
        <translation>File (*.zip)</translation>
    </message>
    <message>
        <source>备份文件(*.zip)</source>
        <translation>Backup file (*.zip)</translation>
    </message>
    <message>
        <source>./%1_备份文件</source>
        <translation>./%1_Backup Files</translation>
    </message>
</context>
<context>
    <name>MLoginDialog</name>
    <message>
        <source>登录客户端</source>
        <translation>Login client</translation>
    </message>
    <message>
        <source>IP: </source>
        <translation>IP: </translation>
    </message>
    <message>
        <source>用户名: </source>
        <translation>UserName: </translation>
    </message>
    <message>
        <source>密码: </source>
        <translation>Password: </translation>
    </message>
    <message>
        <source>请输入账号</source>
        <translation>Please enter your account</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Please input a password</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>记住用户名和密码</source>
        <translation>Remember username and password</translation>
    </message>
    <message>
        <source>帐号不能为空！</source>
        <translation>The account cannot be empty!</translation>
    </message>
    <message>
        <source>账号或者密码错误！</source>
        <translation>Account or password incorrect!</translation>
    </message>
</context>
</TS>
