# Writes the incoming-MIDI harness's seed corpus, one program per file, each
# exercising its commands (see IncomingMidiFuzzer.cpp for the format):
#   python3 fuzz/incoming_midi_seeds.py fuzz/corpus/incoming_midi
import os,sys
out=sys.argv[1]
BYTES,SYSEX,LONG,UNPLUG,REPLUG,IDENT,TICK,ADV,PRESS,CHOOSE,RECV,SEND,WRITE,UPDATE=range(14)
HOLD=0x80
def raw(k,b,hold=False): return [BYTES|(HOLD if hold else 0),k,len(b)]+b
def sx(k,b,hold=False): return [SYSEX|(HOLD if hold else 0),k,len(b)]+b
def name(k,slot,text): return sx(k,[0x03,slot]+[ord(c) for c in text])
def dump(k,slot,base): return sx(k,[0x02,slot]+[(base+i*5)&0x7F for i in range(32)])
def adv(ms): return [ADV, ms//50]
ack=lambda k: sx(k,[0x08,0x02])
seeds={}
# running status, realtime bytes inside messages, a keyboard playing
seeds['framing-running-status']=raw(0,[0xB0,0x10,0x00,0x12,0x07,0xF8,0x1E,0x0E,0xC0,0x05,0x06])+raw(3,[0x90,0x3C,0x64,0x40,0x50,0x80,0x3C,0x00,0xE0,0x00,0x40])
# a SysEx in pieces with a clock byte in it, then one cut by a status byte
seeds['framing-sysex-in-pieces']=raw(0,[0xF0,0x00,0x2B,0x45,0x64,0x03,0x00,0x41])+raw(0,[0x42,0xF8,0x43,0xF7])+raw(0,[0xF0,0x00,0x2B,0x45,0x64,0x02,0x00,0x10,0xB0,0x22,0x05])
seeds['patch-change']=dump(0,5,0)+sx(0,[0x04,0x01])+name(0,5,'BRASS LEAD')+sx(0,[0x09,0x03])+sx(0,[0x07,0x05])
# names the synth reports past the name bound and with control characters, as the current patch and in a bank receive
seeds['long-and-control-names']=name(0,5,'LONG NAME '*20)+sx(0,[0x03,6,0x41,0x07,0x09,0x0A,0x42])+[RECV,0]+sum([dump(0,s,s)+name(0,s,'R%d '%s*40) for s in range(16)],[])
seeds['long-sysex']=[LONG,0,12]+[0x02,0x00]+list(range(10))+[LONG,3,4,0x01,0x02,0x03,0x04]
# messages queued when the synth goes: the tick drops them with the record
# (SysEx messages live on the heap: a dropped one that is not freed is a leak the sanitizer reports)
seeds['unplug-with-queued-messages']=sum([raw(0,[0xB0,0x10+i,i],True)+sx(0,[0x03,i]+[0x41+i]*12,True)+raw(3,[0x90,0x30+i,0x40],True)+sx(3,[0x7E,i]*10,True) for i in range(8)],[])+[UNPLUG|HOLD,0,TICK]
# synth 0 comes back as a new device, synths 1 and 2 join; the old tab goes
seeds['replug-and-three-synths']=[REPLUG,0,TICK,IDENT,0,REPLUG,1,IDENT,1,REPLUG,2,IDENT,2]+raw(1,[0xB0,0x10,0x40])+dump(2,0,3)+[UNPLUG,1,TICK,REPLUG,1,IDENT,1]
seeds['identify-interleaved-held']=[REPLUG|HOLD,1,IDENT|HOLD,1]+raw(0,[0xB0,0x11,0x22],True)+[UNPLUG|HOLD,0,IDENT,1,TICK]
# the name list times out, then a bank receive gets slot 0 and waits in vain for slot 1
seeds['bank-receive-timeout']=adv(3000)+[RECV,0]+dump(0,0,1)+name(0,0,'FIRST')+adv(2950)+adv(100)
# the name list answered in full, then a bank receive answered in full
names=sum([name(0,s,'N%d'%s) for s in range(16)],[])
seeds['name-list-and-bank-receive']=names+[RECV,0]+sum([dump(0,s,s)+name(0,s,'R%d'%s) for s in range(16)],[])
# a bank receive whose synth goes mid-way
seeds['bank-receive-unplugged']=adv(3000)+[RECV,0]+dump(0,0,1)+name(0,0,'A')+[UNPLUG,0,TICK]+adv(3000)
# a bank send acknowledged twice, then silent
seeds['bank-send-timeout']=adv(3000)+[SEND,0]+ack(0)+ack(0)+adv(3000)+adv(3000)
# a single write: name echo and acknowledgement; another one never answered
seeds['single-write']=adv(3000)+[WRITE,0,5]+name(0,5,'INIT')+ack(0)+[WRITE,0,6]+adv(3000)
# every PRESET page button, the lists, banks stepped
seeds['preset-buttons']=sum([[PRESS,0,b] for b in range(19)],[])+[PRESS,0,18,CHOOSE,0,0x83,CHOOSE,0,0x04,PRESS,0,2,PRESS,0,7,CHOOSE,0,0x85,PRESS,0,8,PRESS,0,6,PRESS,0,6]
# the update wizard: unplug, next, plug in update mode, detect, choose, install, a piece, progress, finish, reboot
seeds['update-finished']=[UPDATE,6,0,UPDATE,0,0,UNPLUG,0,TICK,UPDATE,1,0,REPLUG,0,TICK]+adv(3500)+[UPDATE,2,0,UPDATE,3,0,UPDATE,4,0,UPDATE,7,1,UPDATE,8,51,UPDATE,7,2,UPDATE,9,0]+adv(1000)+[IDENT,0]
# the same, but the synth goes mid-transfer: the updater must not touch the port it was lent
seeds['update-port-gone']=[UPDATE,0,0,UNPLUG,0,TICK,UPDATE,1,0,REPLUG,0,TICK]+adv(3500)+[UPDATE,2,0,UPDATE,3,0,UPDATE,4,0,UPDATE,7,1,UNPLUG,0,TICK,UPDATE,7,2,UPDATE,8,0,UPDATE,5,0]
seeds['update-exit']=[UPDATE,0,0,UPDATE,1,0,UPDATE,5,0,TICK,IDENT,0]
# kept from earlier findings, in this format
seeds['regression-cut-sysex']=raw(0,[0x90,0x40,0xF7])+raw(0,[0xB0,0x22,0xF7])+sx(0,[0x01,0x02,0x03])
seeds['regression-keyboard-handshake-reply']=[TICK]+sx(3,[0x01,0x02])+[TICK]+sx(3,[0x02,0x00]+[1]*32)
for n,b in seeds.items():
    assert all(0<=x<256 for x in b),n
    open(os.path.join(out,n),'wb').write(bytes(b))
print(len(seeds))
