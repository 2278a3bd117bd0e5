;*********************************************************************
;* cwstyle.asm: frame receiver on SCI0, one state machine per channel.
;* A digit selects a channel, ':' opens a frame, the payload follows
;* with its CRC-8 as the last byte, CR closes it: '+' for a good frame,
;* '?' for a bad one. Absolute assembly: the source places the code,
;* the data and the reset vector itself.
;*********************************************************************

; export symbols
            XDEF  Entry, _Startup
            ABSENTRY Entry

; registers of the derivative
#include "cwstyle.inc"
#include "cwstyle.inc"        ; again: the guard skips it

#ifndef REGS_INC
            FAIL  "register file not read"
#endif

DEBUG       EQU   1           ; show received characters on port B
NCHAN       EQU   3           ; channels
BUFLEN      EQU   8           ; payload bytes per frame
BAUDDIV     EQU   26          ; 4 MHz bus / (16 * 9600)
CR          EQU   $0D
LF          EQU   $0A

#if NCHAN >= 2 && NCHAN <= 4
CHANMASK    EQU   %00000011
#else
CHANMASK    EQU   %00000000
#endif
#if BUFLEN > 16 || NCHAN == 1
            FAIL  "frame layout does not fit"
#endif

; channel control block
            OFFSET 0
CCB_STATE   DS.B  1           ; index into StateTab
CCB_CRC     DS.B  1           ; CRC-8 of the payload so far
CCB_COUNT   DS.W  1           ; payload bytes taken
CCB_FRAMES  DS.W  1           ; good frames
CCB_BUF     DS.B  BUFLEN
CCB_SIZE                      ; size of one block

ST_IDLE     EQU   0
ST_DATA     EQU   1
ST_ERROR    EQU   2
NSTATES     EQU   3

; send one character; waits for the transmitter
PUTC:       MACRO
wait\@:     BRCLR SCI0SR1,#mSCI0SR1_TDRE,wait\@
            MOVB  \1,SCI0DRL
            ENDM

; variables
            ORG   RAMStart
Channels    DS.B  CCB_SIZE*NCHAN
CurChan     DS.W  1           ; control block of the selected channel
RxChar      DS.B  1
Errors      DS.B  1
            DS.B  $60
StackTop

; code
            ORG   ROMStart
Entry:
_Startup:
            LDS   #StackTop
            FEED_COP
            CLR   SCI0BDH
            MOVB  #BAUDDIV,SCI0BDL
            CLR   SCI0CR1
            MOVB  #mSCI0CR2_TE|mSCI0CR2_RE,SCI0CR2
            MOVB  #$FF,DDRB
            CLR   Errors
            LDX   #Channels
            STX   CurChan
            LDAB  #NCHAN
InitLoop:   BSR   ResetChan
            MOVW  #0,CCB_FRAMES,X
            LEAX  CCB_SIZE,X
            DBNE  B,InitLoop
            LDX   #Banner
            JSR   PutStr

MainLoop:   FEED_COP
            BRCLR SCI0SR1,#mSCI0SR1_RDRF,MainLoop
            LDAA  SCI0DRL
            STAA  RxChar
#ifdef DEBUG
            STAA  PORTB
#else
            NOP
#endif
            LDX   CurChan
            LDAB  CCB_STATE,X
            CMPB  #NSTATES
            BLO   Dispatch
            MOVB  #ST_IDLE,CCB_STATE,X
            JMP   [StateTab,PCR]  ; a broken state restarts in the idle handler
Dispatch:   CLRA
            LSLD
            LEAY  StateTab,PCR
            JMP   [D,Y]

; ResetChan: back to idle with an empty buffer; keeps X and B
ResetChan:  CLR   CCB_STATE,X
            CLR   CCB_CRC,X
            MOVW  #0,CCB_COUNT,X
            RTS

; ST_IDLE: a digit selects a channel, ':' opens a frame
StIdle:     LDAA  RxChar
            CMPA  #':'
            BEQ   Open
            SUBA  #'0'
            CMPA  #NCHAN
            BHS   Back
            ANDA  #CHANMASK
            LDAB  #CCB_SIZE
            MUL
            ADDD  #Channels
            STD   CurChan
            PUTC  RxChar
            BRA   Back
Open:       JSR   ResetChan
            MOVB  #ST_DATA,CCB_STATE,X
            BRA   Back

; ST_DATA: payload up to CR; over the payload and its CRC the CRC is zero
StData:     LDAB  RxChar
            CMPB  #CR
            BEQ   Close
            LDD   CCB_COUNT,X
            CPD   #BUFLEN
            BHS   Overrun
            LEAY  CCB_BUF,X
            LDAA  RxChar
            STAA  B,Y
            LDD   CCB_COUNT,X
            ADDD  #1
            STD   CCB_COUNT,X
            LDAA  CCB_CRC,X
            LDAB  RxChar
            JSR   CrcByte
            STAA  CCB_CRC,X
            BRA   Back
Overrun:    MOVB  #ST_ERROR,CCB_STATE,X
            BRA   Back
Close:      TST   CCB_CRC,X
            BNE   BadFrame
            LDD   CCB_FRAMES,X
            ADDD  #1
            STD   CCB_FRAMES,X
            PUTC  #'+'
            BRA   Idle
BadFrame:   INC   Errors
            PUTC  #'?'
Idle:       JSR   ResetChan
Back:       JMP   MainLoop

; ST_ERROR: drop everything up to the next CR
StError:    LDAA  RxChar
            CMPA  #CR
            BEQ   BadFrame
            BRA   Back

; PutStr: send the string at X up to its zero byte
PutStr:     TST   0,X
            BEQ   PutDone
            PUTC  <1,X+>
            BRA   PutStr
PutDone:    RTS

; constants
            EVEN
StateTab:   DC.W  StIdle, StData, StError
Banner:     DC.B  "FRAMES",CR,LF,0

; CRC-8, polynomial $07
            ALIGN 16
CrcTab:
            dc.b  $00,$07,$0E,$09,$1C,$1B,$12,$15,$38,$3F,$36,$31,$24,$23,$2A,$2D
            dc.b  $70,$77,$7E,$79,$6C,$6B,$62,$65,$48,$4F,$46,$41,$54,$53,$5A,$5D
            dc.b  $E0,$E7,$EE,$E9,$FC,$FB,$F2,$F5,$D8,$DF,$D6,$D1,$C4,$C3,$CA,$CD
            dc.b  $90,$97,$9E,$99,$8C,$8B,$82,$85,$A8,$AF,$A6,$A1,$B4,$B3,$BA,$BD
            dc.b  $C7,$C0,$C9,$CE,$DB,$DC,$D5,$D2,$FF,$F8,$F1,$F6,$E3,$E4,$ED,$EA
            dc.b  $B7,$B0,$B9,$BE,$AB,$AC,$A5,$A2,$8F,$88,$81,$86,$93,$94,$9D,$9A
            dc.b  $27,$20,$29,$2E,$3B,$3C,$35,$32,$1F,$18,$11,$16,$03,$04,$0D,$0A
            dc.b  $57,$50,$59,$5E,$4B,$4C,$45,$42,$6F,$68,$61,$66,$73,$74,$7D,$7A
            dc.b  $89,$8E,$87,$80,$95,$92,$9B,$9C,$B1,$B6,$BF,$B8,$AD,$AA,$A3,$A4
            dc.b  $F9,$FE,$F7,$F0,$E5,$E2,$EB,$EC,$C1,$C6,$CF,$C8,$DD,$DA,$D3,$D4
            dc.b  $69,$6E,$67,$60,$75,$72,$7B,$7C,$51,$56,$5F,$58,$4D,$4A,$43,$44
            dc.b  $19,$1E,$17,$10,$05,$02,$0B,$0C,$21,$26,$2F,$28,$3D,$3A,$33,$34
            dc.b  $4E,$49,$40,$47,$52,$55,$5C,$5B,$76,$71,$78,$7F,$6A,$6D,$64,$63
            dc.b  $3E,$39,$30,$37,$22,$25,$2C,$2B,$06,$01,$08,$0F,$1A,$1D,$14,$13
            dc.b  $AE,$A9,$A0,$A7,$B2,$B5,$BC,$BB,$96,$91,$98,$9F,$8A,$8D,$84,$83
            dc.b  $DE,$D9,$D0,$D7,$C2,$C5,$CC,$CB,$E6,$E1,$E8,$EF,$FA,$FD,$F4,$F3

; CrcByte: A = CRC-8 of A followed by the byte in B; keeps X and Y
CrcByte:    PSHX
            PSHB
            EORA  1,SP+
            LEAX  CrcTab,PCR      ; the table lies over 255 bytes behind
            LDAA  A,X
            PULX
            RTS

; reset vector
            ORG   $FFFE
            DC.W  Entry
