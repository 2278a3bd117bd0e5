; blink.asm - toggles an LED on port B and keeps a tick counter.
; Assemble with:  cpu12asm blink.asm   (writes blink.s19 and blink.sym)

PORTB   equ     $01             ; port B data register (direct page)
DDRB    equ     $03             ; port B data direction register
LED     equ     $80             ; the LED sits on bit 7
STACK   equ     $4000           ; initial stack pointer, just above the RAM

        org     $0800           ; variables in RAM
ticks   rmb     2               ; 16-bit tick counter
phase   rmb     1               ; index into the pattern table

        org     $C000           ; code in flash
reset   lds     #STACK          ; stack just above the RAM
        jsr     init
main    ldx     #pattern        ; X walks the blink pattern
        ldab    #8              ; eight steps per round
step    ldaa    1,x+            ; next pattern byte
        staa    PORTB
        bsr     delay
        dbne    b,step          ; loop primitive back to step
        bra     main

init    bset    DDRB,#LED       ; LED pin is an output
        clr     phase
        movw    #0,ticks        ; clear the tick counter
        rts

delay   ldy     #1000           ; about a millisecond per count
wait    dey
        bne     wait
        ldd     ticks
        addd    #1
        std     ticks
        brclr   PORTB,#LED,done ; skip when the LED is off
        inc     phase
done    rts

pattern fcb     $80,$00,$80,$00,$80,$80,$00,$00
banner  fcb     "blink v1",0

        org     $FFFE           ; reset vector
        fdb     reset
