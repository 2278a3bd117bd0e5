; blink.asm - blinks an LED on port B from a pattern table and counts ticks.
; Assemble with:  cpu12asm blink.asm   (writes blink.s19 and blink.sym)

        $include regs.inc       ; register equates
        $set    FAST            ; conditional assembly flag

LED     equ     $80             ; the LED sits on bit 7
STACK   equ     $4000           ; initial stack pointer, just above the RAM

; wait %1 outer loops of a fixed inner delay; each expansion gets its own label
        $macro  pause
        ldy     #%1
spin    dey
        bne     spin
        $macroend

        org     $0800           ; variables in RAM
ticks   rmb     2               ; 16-bit tick counter
phase   rmb     1               ; index into the pattern table
saved   rmb     2

        org     $C000           ; code in flash
reset   lds     #STACK          ; stack just above the RAM
        sei                     ; no interrupts while setting up (alias of ORCC)
        jsr     init
        cli
main    ldx     #pattern        ; X walks the blink pattern
        ldab    #8              ; eight steps per round
step    ldaa    1,x+            ; next pattern byte, post-increment
        staa    PORTB
        bsr     delay
        dbne    b,step          ; loop primitive back to step
        brset   TFLG1,#$01,main ; timer flag set: start again at once
        lbra    main            ; long branch

init    bset    DDRB,#LED       ; LED pin is an output
        bclr    PORTB,#LED
        clr     phase
        movw    #0,ticks        ; memory-to-memory moves
        movb    #1,phase
        tfr     sp,x            ; register transfer
        stx     saved
        rts

delay
        $if     FAST
        pause   100
        $elseif
        pause   1000
        $endif
        ldd     ticks
        addd    #1
        std     ticks
        exg     d,x             ; swap D and X
        sex     a,d
        xgdx                    ; alias of EXG D,X
        brclr   PORTB,#LED,done ; skip when the LED is off
        inc     phase
done    rts

        org     $8000           ; a routine in banked memory, called with its page
far     clc
        rtc
farcall call    far,$3c

pattern fcb     $80,$00,$80,$00,$80,$80,$00,$00
banner  fcb     "blink v2",0

        org     $FFFE           ; reset vector
        fdb     reset
