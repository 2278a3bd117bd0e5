*****************************************************************
* Lab 6: message board
* The DIP switches pick one of four messages; the board sends it to
* the host, counts the messages in BCD and runs a light pattern on
* the LED bar between them.
*****************************************************************
#include "boardlab.inc"

CR      equ  $0D
LF      equ  $0A
NMSG    equ  4              ; messages in the table
NPAT    equ  8              ; steps of the light pattern

*****************************************************************
* delay ms[,times]: waits ms milliseconds, times times (once when
* left out); without arguments there is nothing to wait for
*****************************************************************
delay   macro
        if   \0 == 0
        mexit
        endif
        if   \0 > 1
        ldb  #\2
        else
        ldb  #1
        endif
again   lda  #\1
inner   jsr  Ms1
        dbne a,inner
        dbne b,again
        mend

* print text: sends the text and a new line
print   MACRO
        ldx  #text
        jsr  PutStr
        bra  done
text    fcc  "\1"
        db   CR,LF,0
done
        ENDM

* variables
        org  RAM
ACC     ds   1              ; message number
BCD     ds   2              ; messages sent, packed BCD
Count   ds.b 1              ; passes of the pattern
        ds   $40
StkTop

* program
        org  PROG
Start   lds  #StkTop
        lda  #$FF
        sta  DDRB *LEDs are outputs
        ldb  DDRJ
        orb  #%00000010
        stb  DDRJ
        bclr PTJ,#%00000010 *LED bar on
        clr  DDRH *Switches are inputs
        clr  ACC
        movw #0,BCD
        clr  Count
        print "Lab 6: message board"
        print <Set the switches, then watch>

Main    lda  PTH
        anda #NMSG-1
        sta  ACC
        lsla                ; two bytes an entry
        ldx  #MsgTab
        ldx  a,x
        jsr  PutStr
        jsr  Add2
        lda  BCD+1
        sta  PORTB          ; count on the LEDs for a second
        delay 250,4
        jsr  FADE
        inc  Count
        bra  Main

*****************************************************************
* Add2: BCD = BCD + 2, in decimal
*****************************************************************
Add2    lda  BCD+1
        adda #2
        daa
        sta  BCD+1
        lda  BCD
        adca #0
        daa
        sta  BCD
        rts *Return

*****************************************************************
* FADE: one pass of the light pattern, 20 ms a step; the top LED
* stays lit on odd passes
*****************************************************************
FADE    ldx  #Pattern
        ldb  #NPAT
FADE1   lda  1,x+
        brclr Count,#1,Even
        ora  #%10000000
Even    sta  PORTB
        pshb
        delay 20
        pulb
        dbne b,FADE1
        delay
        rts

* PutStr: sends the string at X up to its zero byte
PutStr  ldb  1,x+
        beq  PutEnd
PutWait brclr SCI0SR1,#TDRE,PutWait
        stb  SCI0DRL
        bra  PutStr
PutEnd  rts

* Ms1: 1 ms at 24 MHz; uses Y
Ms1     ldy  #8000
Ms1a    dbne y,Ms1a
        rts

*****************************************************************
* tables
*****************************************************************
MsgTab  dw   Msg0,Msg1,Msg2,Msg3
Msg0    fcc  "Good morning"
        db   CR,LF,0
Msg1    fcc  'Hello, board'
        db   CR,LF,0
Msg2    fcc  /Lab 6; step 2/
        db   CR,LF,0
Msg3    db   "Bye",CR,LF,0
Pattern db   $01,$03,$07,$0F,$1E,$3C,$78,$70

        org  $FFFE
        dw   Start          ; reset vector
