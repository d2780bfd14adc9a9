#!/usr/bin/python3
"""Writes the small seed corpus of every fuzz target into fuzz/corpus/<target>/.

The seeds are typical replies of the nodes and decoders plus a few broken ones; the
fuzzer and the replay test in the ordinary test suite both read them.
"""
import json
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))


def ini(tag, pairs, sep='=', closing=True):
    lines = ([tag] if tag else []) + [f'{k}{sep}{v}' for k, v in pairs]
    return '\n'.join(lines) + ('\n' if closing else '')


def node(model, ip, **extra):
    o = {
        'node_model': model, 'node_board': 'board', 'hw_name': 'VK-100', 'tick_module': 'slave',
        'sync': True, 'node_ip': ip, 'node_mac': '02:00:00:00:00:05', 'node_name': '大厅',
        'version': {'software_version': '2.3.1', 'hardware_version': '1.0', 'mode': 'normal'},
        'uuid': 'uuid-' + ip, 'barcode': 'BC1', 'public': False,
    }
    o.update(extra)
    return json.dumps(o, ensure_ascii=False)


VENC = [
    ('kChn0_M_McastIp', '224.168.12.34'), ('kChn0_M_McastPort', '32184'),
    ('kChn0_S0_McastIp', '224.168.12.34'), ('kChn0_S0_McastPort', '32185'),
    ('kChn0_S1_McastIp', '224.168.12.34'), ('kChn0_S1_McastPort', '32186'),
    ('kChn0_Snap_McastIp', '224.169.12.34'), ('kChn0_Snap_McastPort', '32187'),
    ('kChn0_VI_W', '1920'), ('kChn0_VI_H', '1080'), ('kChn0_SrcFrmRate', '60'), ('kEdid', '0'),
    ('kChn0_VI_Module', '0'), ('kViInputModel', 'hdmi'), ('kChn0_M_VENC_W', '1920'), ('kChn0_M_VENC_H', '1080'),
    ('kChn0_M_VENC_SAME_INPUT', '1'), ('kChn0_M_VENC_Type', '96'), ('kChn0_M_DstFrmRate', '30'),
    ('kChn0_M_BitRate', '20000'), ('kChn0_S0_VENC_Type', '265'), ('kChn0_S0_BitRate', '4000'),
    ('kChn0_S1_BitRate', '1000'), ('kChn0_AiDev', 'hdmi'), ('kChn0_Ao_OutModel', 'line'),
    ('kChn0_Osd_Enable', '1'), ('kChn0_Osd_Name', 'cam'), ('kViSyncEnable', '0'), ('kChn0_VI_Crop_Enable', '1'),
    ('kChn0_VI_Width', '960'), ('kMcastLevel', '2'), ('kSysTTL', '8'), ('kSysFixMac', '0'),
]
SOFTWARE = [
    ('kAiDev', 'hdmi'), ('kAoDev', 'hdmi'), ('kAoVolume', '-30'), ('kVdecWidth', '3840'), ('kVdecHeight', '2160'),
    ('kVdecChnMax', '4'), ('kVoIntfSync', '1080P60'), ('kVoOutputModel', 'hdmi'), ('kForceOutput', '1'),
    ('kOutColorSpace', 'rgb'), ('kEnKvmOSD', '0'), ('kTickModule', 'master'), ('kTickAuto', '1'),
    ('kMCtrlProtocol', 'udp'), ('kSysSyncCompensation', '3'), ('kSysFixMac', '1'), ('kIgmpReply', '1'),
    ('kIgmpSendInterval', '60'), ('kSysTTL', '16'), ('kOsdDebug', '0'), ('kBaseMapModel', 'pure'),
    ('kBackgroundColour', '#000000'), ('kPicturePath', '/tmp/a.jpg'), ('kPictureSize_x', '0'),
    ('kPictureCrop_h', '1080'), ('kLuma', '50'), ('kContrast', '50'), ('kHue', '50'), ('kSaturation', '50'),
]
PERIPHERAL = [
    ('ken232', '1'), ('k232uartspeed', '115200'), ('k232nbit', '8'), ('k232nstop', '1'), ('k232event', 'N'),
    ('kSet0IO', '1'), ('kenIRRecv', '0'), ('kenIRSend', '1'),
]

SEEDS = {
    'discovery': [
        node('input', '192.168.1.10'),
        node('output', '192.168.1.50', sync=False),
        '{"node_model":"input"}',
        '{"node_model":"output","version":"x","sync":"yes"}',
        '[1,2,3]',
        '{"node_model":',
    ],
    'configreplies': [
        ini('[net]', [('kNodeName', 'Hall'), ('kEth0Ip', '192.168.1.10'), ('kEth0Mask', '255.255.255.0'),
                      ('kEth0Gateway', '192.168.1.1'), ('kEth0Mac', '00:11:22:33:44:55')]),
        ini('[net]', [('kNodeName', 'Hall'), ('kEth0Mac', '00:11:22:33:44:55'), ('kEth1Ip', '10.0.0.2')]),
        ini('[sys_msg]', [('Slot_ID', ' 3'), ('UUID', '12 34')], sep=':', closing=False),
        ini('[venc]', VENC),
        ini('[venc]', [('kChn0_M_McastPort', '30000'), ('kChn0_S1_McastIp', '224.168.1.1')]),
        '[venc]\r\nkChn0_M_McastPort=1\r\n',
        ini('[software]', SOFTWARE),
        ini('[software]', [('kAoVolume', '2147483647'), ('kVdecHeight', '1080')]),
        ini('[serial]', [('per_enable', '0'), ('chip_model', 'it6802')]),
        ini('[oled]', [('OLed_a_kind_start', '2'), ('OLed_a_small_n_start', '1'), ('OLed_a_led_start', '0')]),
        '[media.scode];600001;1\n',
        '{[media.scode];-1;}',
        '[media.scode]',
        '[net]',
    ],
    'peripheral': [
        ini('', PERIPHERAL),
        'k232uartspeed=9600',
        ini('[serial]', [('per_enable', '1')] + PERIPHERAL[:3]),
        'ken232=2\nkSet0IO=7\nk232uartspeed',
    ],
    'getwindows': [
        '{GetWindows;600001;192.168.1.10-0,udp://224.168.1.10:31064,0,0,960,540}',
        '{GetWindows;600001;192.168.1.10-0,udp://224.168.1.10:31065,960,0,960,540;'
        '192.168.1.11-0,rtsp://10.0.0.9/1,0,540,960,540}',
        '{GetWindows;600001;}',
        '{GetWindows;x;1.2.3.4,udp://a:b:99999999999999999999999,q,r,s,t;short,1,2}',
        'GetWindows',
    ],
    'callscene': [
        '{CallScene;600001;5}',
        '{CallScene;600001}',
        '{CallScene;;;;}',
        'CallScene;x;2147483648',
    ],
    'scenenames': [
        '{GetSceneNames;600001;1,大厅;2,会议;3,a,b}',
        '{GetSceneNames;600001;4,;x;5}',
        '{GetSceneNames;600001;}',
        'GetSceneNames',
        '名字;含有,逗号{和}括号',
    ],
}


def main():
    root = os.path.join(HERE, 'corpus')
    for target, seeds in SEEDS.items():
        folder = os.path.join(root, target)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for i, seed in enumerate(seeds):
            with open(os.path.join(folder, f'seed-{i:02d}'), 'wb') as f:
                f.write(seed.encode('utf-8'))
    print('seed corpus written to', root)


if __name__ == '__main__':
    main()
