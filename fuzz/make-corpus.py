#!/usr/bin/python3
"""Writes the small seed corpus of every fuzz target into fuzz/corpus/<target>/.

The seeds are typical replies of the nodes and decoders and typical stored files,
plus a few broken ones; the fuzzer and the replay tests in the ordinary test suite
both read them. Only the seed-NN files are rewritten: inputs kept from findings
(named after what they found) stay.
"""
import glob
import io
import json
import os
import struct
import warnings
import zipfile

# Duplicate entry names are one of the hostile archives.
warnings.filterwarnings('ignore', 'Duplicate name')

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


def qini(sections):
    """INI text as QSettings writes it: values holding ",", ";" or blanks quoted."""
    out = []
    for name, pairs in sections:
        out.append(f'[{name}]')
        for k, v in pairs:
            v = str(v)
            if any(c in v for c in ',; "') or v != v.strip():
                v = '"' + v.replace('\\', '\\\\').replace('"', '\\"') + '"'
            out.append(f'{k}={v}')
        out.append('')
    return '\n'.join(out)


def array(key, values):
    return [(f'{i}\\{key}', v) for i, v in enumerate(values, 1)] + [('size', len(values))]


def zip_bytes(files, zip64=False, method=zipfile.ZIP_DEFLATED):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, 'w', method) as z:
        for name, data in files:
            if name.endswith('/'):
                z.writestr(zipfile.ZipInfo(name), b'')
                continue
            with z.open(zipfile.ZipInfo(name), 'w', force_zip64=zip64) as f:
                f.write(data)
    return buf.getvalue()


def patched(zip_data, fn):
    b = bytearray(zip_data)
    fn(b)
    return bytes(b)


def central(b):
    return b.find(b'PK\x01\x02')


def flag_encrypted(b):
    for sig, at in ((b'PK\x03\x04', 6), (b'PK\x01\x02', 8)):
        i = b.find(sig)
        b[i + at] |= 1


def bad_crc(b):
    b[central(b) + 16] ^= 1


def size_lie(b):
    struct.pack_into('<I', b, central(b) + 24, 3500 * 1024 * 1024)
    struct.pack_into('<I', b, 22, 3500 * 1024 * 1024)


def symlink(b):
    c = central(b)
    struct.pack_into('<H', b, c + 4, (3 << 8) | 20)
    struct.pack_into('<I', b, c + 38, 0o120777 << 16)


def zip64_marker_without_extra(b):
    struct.pack_into('<I', b, central(b) + 20, 0xFFFFFFFF)


SETTINGS = [('App_Config.dat', b'[General]\nlanguage=0\n'), ('Local_Config.dat', b'[Order]\n1\\groupIndex=1\nsize=1\n'),
            ('sub/', b''), ('sub/RS232表格.csv', b'1,2,\n')]

WALL = '1;1;Hall;2;2;1920;1080;600001;192.168.1.50#0#0#1920#1080,192.168.1.51#1920#0#1920#1080'
ROW = 'Decoder;2.3.1;192.168.1.50;Hall;uuid-50'

FILE_SEEDS = {
    'archive': [
        zip_bytes(SETTINGS),
        zip_bytes([('App_Config.dat', b'x' * 3000), ('empty.dat', b'')], method=zipfile.ZIP_STORED),
        zip_bytes([('../up.dat', b'up'), ('/abs.dat', b'abs'), ('./dot.dat', b'dot')]),
        zip_bytes([('App_Config.dat', b'one'), ('app_config.dat', b'two'), ('App_Config.dat', b'three')]),
        patched(zip_bytes([('App_Config.dat', b'secret')]), flag_encrypted),
        patched(zip_bytes([('App_Config.dat', b'c' * 500)]), bad_crc),
        patched(zip_bytes([('bomb.dat', b'\0' * 4096)]), size_lie),
        patched(zip_bytes([('link', b'/etc/passwd')], method=zipfile.ZIP_STORED), symlink),
        zip_bytes([('App_Config.dat', b'z' * 100)], zip64=True),
        patched(zip_bytes([('App_Config.dat', b'z' * 100)]), zip64_marker_without_extra),
        zip_bytes([('inputOutput_Config.dat.lock', b'1234\nVelkora\nhost\n')]),
        zip_bytes(SETTINGS)[:200],
    ],
    'walllayoutfile': [
        qini([('Order', array('groupIndex', [1, 2])),
              ('OutputGroup1', [('Index', 1), ('Name', '输出分组1')] + array('NodeConfig', [WALL, '1;2;Small;1;1;1920;1080;600002;'])),
              ('OutputGroup2', [('Index', 2), ('Name', 'Output Group 2')] + array('NodeConfig', ['2;1;x;1;1'])),
              ('OutputGroupList', array('RowData', [ROW, 'a;b']))]),
        qini([('Order', [('1\\groupIndex', 'x'), ('99999\\groupIndex', 3), ('size', 2147483647)]),
              ('OutputGroup0', [('1\\NodeConfig', ';;;;;;;;;,,,###'), ('size', -1)])]),
        WALL,
        '1;1;Wide;65535;65535;2147483647;2147483647;699999;a#1#2#3#4#5,#,,b',
        ROW,
    ],
    'screenmodefile': [
        qini([('ScreenMode', array('screenModeData', ['1,0,4;1,1,9;', '2,0,1;'])),
              ('SplitWindowMode', array('splitWindowModeData', ['1,0,2x2;1,1,3x3;'])),
              ('spliceWallConfig', array('spliceWallData', [
                  '1,1#3840#2160#600001#192.168.1.50#192.168.1.50$192.168.1.51$#Hall#2x2#192.168.1.50$192.168.1.51$']))]),
        '1,0,2x2;1,1,300x300;9,9,x9999;,,;',
        '1,1#3840#2160#600001#192.168.1.50#192.168.1.50$#Hall#100000x100000#192.168.1.50$',
        '2x',
    ],
    'scenepollfile': [
        qini([('SencePollConfig', array('SenceData', ['1#Morning#1#preset#0#5#1;2#Evening#0#p#1#10#1', '3#x#1#p#0#5#9']))]),
        '1#Morning#1#preset#0#5#1;2#short#1;#######;',
        qini([('SencePollConfig', [('1\\SenceData', '1#a#1#p#0#5#1'), ('size', 'x'), ('7\\SenceData', 'q')])]),
    ],
    'savednodetables': [
        qini([('InputTable', array('RowData', ['Hall;192.168.1.10;2.3.1;uuid-10;2', 'uuid-only;0'])),
              ('OutputTable', array('RowData', ['Wall;192.168.1.50;2.3.1;uuid-50;x', ';']))]),
        'a;b;c;uuid;-2147483648',
        'no fields',
    ],
    'inputgroups': [
        qini([('Order', array('groupIndex', [2, 1])),
              ('InputGroup2', [('Name', '大厅'), ('Index', 2)] + array('cardIndex', ['3,beta-stored,', '8,two fields', 'x,NoNumber,', '9,Nine,spare'])),
              ('InputGroup1', [('Name', 'Cameras'), ('Index', 1)] + array('cardIndex', ['5,Five-stored,']))]),
        qini([('Order', [('1\\groupIndex', '2'), ('2\\groupIndex', '2'), ('size', 2)]),
              ('InputGroup2', [('Name', 'a,b'), ('1\\cardIndex', '2147483647,,'), ('2\\cardIndex', '-1,n,'), ('size', 2)])]),
    ],
}

CSV_SEEDS = [
    '序号,节点IP,格式,指令,备注,发送,\n1,192.168.1.10,HEX,01 0A FF,开机,,\n2,192.168.1.11,Ascii,\\x01\\x0aON,,,\n',
    '序号,节点IP,开,关,备注,\r\n1,192.168.1.12,on,off,灯,\r\n',
    '序号,节点IP,码值,备注,发送,\n1,192.168.1.13,ABC,红外,,\n' + '9,,,,\n' * 130,
    ',,,\n',
]

VIDEO_STREAM_SEEDS = [
    # Columns split at 0x1f; the first byte types a column: A text, B integer, C real, D blob, E NULL.
    '\x1f'.join(['B1', 'AHall', 'ACamera', 'A10.0.0.9', 'Artsp://10.0.0.9/0', 'Artsp://10.0.0.9/1', 'B150']),
    '\x1f'.join(['A1', 'A', 'A', 'A', 'A', 'A', 'A 120 ']),
    '\x1f'.join(['E', 'E', 'E', 'E', 'E', 'E', 'C150.5']),
    '\x1f'.join(['D\xff', 'A', 'A', 'A', 'A', 'A', 'B99', 'Aextra']),
    'A1\x1fA2',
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


def write_seeds(root, target, seeds):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    for old in glob.glob(os.path.join(folder, 'seed-*')):
        os.remove(old)
    for i, seed in enumerate(seeds):
        with open(os.path.join(folder, f'seed-{i:02d}'), 'wb') as f:
            f.write(seed if isinstance(seed, bytes) else seed.encode('utf-8'))


def main():
    root = os.path.join(HERE, 'corpus')
    for target, seeds in SEEDS.items():
        write_seeds(root, target, seeds)
    for target, seeds in FILE_SEEDS.items():
        write_seeds(root, target, seeds)
    write_seeds(root, 'peripheralcsv', [s.encode('gb2312') for s in CSV_SEEDS])
    write_seeds(root, 'videostreamrow', [s.encode('latin-1') for s in VIDEO_STREAM_SEEDS])
    print('seed corpus written to', root)


if __name__ == '__main__':
    main()
