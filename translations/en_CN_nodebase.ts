<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_CN" sourcelanguage="zh_CN">
    <context>
        <name>InputOutputSettingsWidget</name>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>IP</source>
            <translation>IP</translation>
        </message>
        <message>
            <source>扫描设置</source>
            <translation>Scan Settings</translation>
        </message>
        <message>
            <source>扫描</source>
            <translation>Scan</translation>
        </message>
        <message>
            <source>恢复默认</source>
            <translation>Restore default</translation>
        </message>
        <message>
            <source>重启</source>
            <translation>Restart</translation>
        </message>
        <message>
            <source>输入分组</source>
            <translation>Input group</translation>
        </message>
        <message>
            <source>全选</source>
            <translation>Select All</translation>
        </message>
        <message>
            <source>反选</source>
            <translation>Invert select</translation>
        </message>
        <message>
            <source>网络设置</source>
            <translation>Network set</translation>
        </message>
        <message>
            <source>视频设置</source>
            <translation>Video set</translation>
        </message>
        <message>
            <source>音频设置</source>
            <translation>Audio set</translation>
        </message>
        <message>
            <source>高级功能</source>
            <translation>Advanced set</translation>
        </message>
        <message>
            <source>设置</source>
            <translation>Set</translation>
        </message>
        <message>
            <source>离线</source>
            <translation>Off line</translation>
        </message>
        <message>
            <source>提示：对已选定的节点进行重启。</source>
            <translation>Tip: restart the selected nodes.</translation>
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
            <source>提示：确认后，参数将进行修改。</source>
            <translation>Tip: after confirmation, the parameters will be modified.</translation>
        </message>
        <message>
            <source>当前节点不支持跨网段修改!</source>
            <translation>The current node does not support cross network segment modification!</translation>
        </message>
        <message>
            <source>搜索文本不能为空!</source>
            <translation>The search text cannot be empty!</translation>
        </message>
        <message>
            <source>接口:</source>
            <translation>Interface:</translation>
        </message>
        <message>
            <source>与输入分辨率一致</source>
            <translation>Consistent with input resolution</translation>
        </message>
        <message>
            <source>2400</source>
            <translation>2400</translation>
        </message>
        <message>
            <source>4800</source>
            <translation>4800</translation>
        </message>
        <message>
            <source>9600</source>
            <translation>9600</translation>
        </message>
        <message>
            <source>19200</source>
            <translation>19200</translation>
        </message>
        <message>
            <source>38400</source>
            <translation>38400</translation>
        </message>
        <message>
            <source>57600</source>
            <translation>57600</translation>
        </message>
        <message>
            <source>115200</source>
            <translation>115200</translation>
        </message>
        <message>
            <source>名称:</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>键盘ID:</source>
            <translation>Keyboard ID:</translation>
        </message>
        <message>
            <source>子网掩码:</source>
            <translation>Subnet Mask:</translation>
        </message>
        <message>
            <source>网关:</source>
            <translation>Gateway:</translation>
        </message>
        <message>
            <source>位置信息:</source>
            <translation>Location information:</translation>
        </message>
        <message>
            <source>视频信息:</source>
            <translation>Video information:</translation>
        </message>
        <message>
            <source>输入EDID:</source>
            <translation>Input EDID:</translation>
        </message>
        <message>
            <source>输入模式:</source>
            <translation>Input mode:</translation>
        </message>
        <message>
            <source>输入制式:</source>
            <translation>Input format:</translation>
        </message>
        <message>
            <source>主码流编码分辨率:</source>
            <translation>Main stream encoding resolution:</translation>
        </message>
        <message>
            <source>主码流编码类型:</source>
            <translation>Main stream encoding type:</translation>
        </message>
        <message>
            <source>主码流帧率:</source>
            <translation>Main stream frame rate:</translation>
        </message>
        <message>
            <source>主码流画质:</source>
            <translation>Main stream image quality:</translation>
        </message>
        <message>
            <source>次码流1编码分辨率:</source>
            <translation>Encoding resolution of secondary stream 1:</translation>
        </message>
        <message>
            <source>次码流1编码类型:</source>
            <translation>Encoding type of secondary stream 1:</translation>
        </message>
        <message>
            <source>次码流1帧率:</source>
            <translation>Second stream 1 frame rate:</translation>
        </message>
        <message>
            <source>次码流1画质:</source>
            <translation>Secondary stream 1 picture quality:</translation>
        </message>
        <message>
            <source>次码流2编码分辨率:</source>
            <translation>Secondary stream 2 encoding resolution:</translation>
        </message>
        <message>
            <source>次码流2编码类型:</source>
            <translation>Secondary stream 2 encoding type:</translation>
        </message>
        <message>
            <source>次码流2帧率:</source>
            <translation>Second stream 2 frame rate:</translation>
        </message>
        <message>
            <source>次码流2画质:</source>
            <translation>Secondary stream 2 picture quality:</translation>
        </message>
        <message>
            <source>rtep主流地址:</source>
            <translation>RTSP mainstream address:</translation>
        </message>
        <message>
            <source>rtep辅流地址:</source>
            <translation>RTSP auxiliary stream address:</translation>
        </message>
        <message>
            <source>最大解码分辨率:</source>
            <translation>Maximum decoding resolution:</translation>
        </message>
        <message>
            <source>解码通道:</source>
            <translation>Decoding channel:</translation>
        </message>
        <message>
            <source>输出分辨率:</source>
            <translation>Output resolution:</translation>
        </message>
        <message>
            <source>输出制式:</source>
            <translation>Output format:</translation>
        </message>
        <message>
            <source>是否强制输出:</source>
            <translation>Whether to force output:</translation>
        </message>
        <message>
            <source>色彩空间:</source>
            <translation>Color Space:</translation>
        </message>
        <message>
            <source>KVM使能:</source>
            <translation>KVM enable:</translation>
        </message>
        <message>
            <source>主从模式:</source>
            <translation>Master slave mode:</translation>
        </message>
        <message>
            <source>自动选举:</source>
            <translation>Automatic election:</translation>
        </message>
        <message>
            <source>视频墙UUID:</source>
            <translation>Video Wall UUID:</translation>
        </message>
        <message>
            <source>音频输入模式:</source>
            <translation>Audio input mode:</translation>
        </message>
        <message>
            <source>音频环出模式:</source>
            <translation>Audio Loop Out Mode:</translation>
        </message>
        <message>
            <source>音频输出模式:</source>
            <translation>Audio output mode:</translation>
        </message>
        <message>
            <source>音频输出音量:</source>
            <translation>Audio output volume:</translation>
        </message>
        <message>
            <source>自定义字符:</source>
            <translation>Custom characters:</translation>
        </message>
        <message>
            <source>液晶设置</source>
            <translation>LCD settings</translation>
        </message>
        <message>
            <source>液晶类型:</source>
            <translation>LCD type:</translation>
        </message>
        <message>
            <source>自定义显示:</source>
            <translation>Custom display:</translation>
        </message>
        <message>
            <source>自定义字段:</source>
            <translation>Custom fields:</translation>
        </message>
        <message>
            <source>CPU显示:</source>
            <translation>CPU display:</translation>
        </message>
        <message>
            <source>VI显示:</source>
            <translation>VI display:</translation>
        </message>
        <message>
            <source>NET显示:</source>
            <translation>NET display:</translation>
        </message>
        <message>
            <source>间隔时间:</source>
            <translation>Interval time:</translation>
        </message>
        <message>
            <source>LED灯:</source>
            <translation>LED lights:</translation>
        </message>
        <message>
            <source>RS232设置</source>
            <translation>RS232 setup</translation>
        </message>
        <message>
            <source>状态:</source>
            <translation>Status:</translation>
        </message>
        <message>
            <source>波特率:</source>
            <translation>Baud rate:</translation>
        </message>
        <message>
            <source>数据位:</source>
            <translation>Data bit:</translation>
        </message>
        <message>
            <source>7</source>
            <translation>7</translation>
        </message>
        <message>
            <source>8</source>
            <translation>8</translation>
        </message>
        <message>
            <source>停止位:</source>
            <translation>Stop position:</translation>
        </message>
        <message>
            <source>1</source>
            <translation>1</translation>
        </message>
        <message>
            <source>2</source>
            <translation>2</translation>
        </message>
        <message>
            <source>校验方式:</source>
            <translation>Verification method:</translation>
        </message>
        <message>
            <source>N</source>
            <translation>N</translation>
        </message>
        <message>
            <source>E</source>
            <translation>E</translation>
        </message>
        <message>
            <source>O</source>
            <translation>O</translation>
        </message>
        <message>
            <source>IO设置</source>
            <translation>IO settings</translation>
        </message>
        <message>
            <source>IO状态:</source>
            <translation>IO status:</translation>
        </message>
        <message>
            <source>红外设置</source>
            <translation>Infrared settings</translation>
        </message>
        <message>
            <source>红外接收:</source>
            <translation>Infrared reception:</translation>
        </message>
        <message>
            <source>红外发送:</source>
            <translation>Infrared transmission:</translation>
        </message>
        <message>
            <source>主IP:</source>
            <translation>Main IP:</translation>
        </message>
        <message>
            <source>队列:</source>
            <translation>Queue:</translation>
        </message>
        <message>
            <source>OSD台标</source>
            <translation>OSD marker</translation>
        </message>
        <message>
            <source>OSD台标使能:</source>
            <translation>OSD marker Enable:</translation>
        </message>
        <message>
            <source>OSD内容:</source>
            <translation>OSD content:</translation>
        </message>
        <message>
            <source>字体大小:</source>
            <translation>Font size:</translation>
        </message>
        <message>
            <source>字体颜色:</source>
            <translation>Font color:</translation>
        </message>
        <message>
            <source>坐标X:</source>
            <translation>Coordinate X:</translation>
        </message>
        <message>
            <source>坐标Y:</source>
            <translation>Coordinate Y:</translation>
        </message>
        <message>
            <source>坐标模式选择:</source>
            <translation>Coordinate mode selection:</translation>
        </message>
        <message>
            <source>KVM单人控使能:</source>
            <translation>KVM single control enable:</translation>
        </message>
        <message>
            <source>多头显卡设置</source>
            <translation>Multi head graphics card settings</translation>
        </message>
        <message>
            <source>启用多输入同步:</source>
            <translation>Enable multi input synchronization:</translation>
        </message>
        <message>
            <source>次数:</source>
            <translation>Number of times:</translation>
        </message>
        <message>
            <source>图像裁剪</source>
            <translation>Image cropping</translation>
        </message>
        <message>
            <source>输入裁剪使能:</source>
            <translation>Input Crop Enable:</translation>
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
            <source>裁剪宽度:[256,总宽-x]</source>
            <translation>Crop width: [256, total width - x]</translation>
        </message>
        <message>
            <source>裁剪高度:[128,总高-y]</source>
            <translation>Cutting height: [128, total height - y]</translation>
        </message>
        <message>
            <source>网络参数</source>
            <translation>Network parameters</translation>
        </message>
        <message>
            <source>组播优选等级:</source>
            <translation>Multicast preference level:</translation>
        </message>
        <message>
            <source>组播TTL:</source>
            <translation>Multicast TTL:</translation>
        </message>
        <message>
            <source>固定MAC:</source>
            <translation>Fixed MAC:</translation>
        </message>
        <message>
            <source>系统信息</source>
            <translation>System information</translation>
        </message>
        <message>
            <source>产品名称:</source>
            <translation>Product Name:</translation>
        </message>
        <message>
            <source>配置信息</source>
            <translation>configuration information</translation>
        </message>
        <message>
            <source>配置导出:</source>
            <translation>Configure export:</translation>
        </message>
        <message>
            <source>配置导入:</source>
            <translation>Configuration import:</translation>
        </message>
        <message>
            <source>配置下发:</source>
            <translation>Configuration distribution:</translation>
        </message>
        <message>
            <source>协议版本:</source>
            <translation>Protocol version:</translation>
        </message>
        <message>
            <source>同步系数:</source>
            <translation>Synchronization coefficient:</translation>
        </message>
        <message>
            <source>IGMP使能:</source>
            <translation>IGMP enable:</translation>
        </message>
        <message>
            <source>IGMP查询间隔:</source>
            <translation>IGMP query interval:</translation>
        </message>
        <message>
            <source>IP显示模式:</source>
            <translation>IP display mode:</translation>
        </message>
        <message>
            <source>背景与底图</source>
            <translation>Background and base image</translation>
        </message>
        <message>
            <source>底图模式:</source>
            <translation>Base map mode:</translation>
        </message>
        <message>
            <source>背景颜色:</source>
            <translation>Background color:</translation>
        </message>
        <message>
            <source>底图名称:</source>
            <translation>Base map name:</translation>
        </message>
        <message>
            <source>底图大小:</source>
            <translation>Base image size:</translation>
        </message>
        <message>
            <source>底图裁剪:</source>
            <translation>Bottom image cropping:</translation>
        </message>
        <message>
            <source>选择文件:</source>
            <translation>Select file:</translation>
        </message>
        <message>
            <source>选择文件</source>
            <translation>Select file</translation>
        </message>
        <message>
            <source>上传文件:</source>
            <translation>Upload file:</translation>
        </message>
        <message>
            <source>上传文件</source>
            <translation>Upload file</translation>
        </message>
        <message>
            <source>色彩设置</source>
            <translation>Color settings</translation>
        </message>
        <message>
            <source>亮度:</source>
            <translation>Brightness:</translation>
        </message>
        <message>
            <source>对比度:</source>
            <translation>Contrast ratio:</translation>
        </message>
        <message>
            <source>色调:</source>
            <translation>tone:</translation>
        </message>
        <message>
            <source>饱和度:</source>
            <translation>Saturation:</translation>
        </message>
        <message>
            <source>恢复默认:</source>
            <translation>Restore default:</translation>
        </message>
        <message>
            <source>系统信息[sys_msg]</source>
            <translation>System Information [sys_csg]</translation>
        </message>
        <message>
            <source>全局配置信息</source>
            <translation>Global configuration information</translation>
        </message>
    </context>
</TS>
