; delay.asm - a calibrated delay: blinks port B, waiting A milliseconds
; between the changes, at a bus clock of 8 MHz (8000 cycles a millisecond).
;
; The cycles, from the CPU12's instruction timing:
;   ldaa #imm  1    ldx #imm  2    dbne  3 (whether it branches or not)
;   jsr ext    4    rts       5
; One pass of ms_loop:  ldx 2 + dbne x 3 * 2665 + dbne a 3 = 8000 cycles,
; so A passes take 8000 * A cycles (A = 0 gives 256 passes).
; "ldaa #n / jsr delay_ms" takes 1 + 4 + 8000 * n + 5 = 8000 * n + 10
; cycles: 250 ms and 1.25 us for n = 250.

PORTB   equ     $01             ; port B data register
DDRB    equ     $03             ; port B data direction register
MS_LOOPS equ    2665            ; inner passes for one millisecond

        org     $C000
start   lds     #$4000          ; stack just above the RAM
        movb    #$FF,DDRB       ; port B drives its eight pins
        clr     PORTB
blink   com     PORTB           ; toggle the pins
        ldaa    #250            ; 250 ms
        jsr     delay_ms
        bra     blink

; Waits A milliseconds; X and A end as 0, the rest is kept.
delay_ms
ms_loop ldx     #MS_LOOPS       ; 2 cycles
inner   dbne    x,inner         ; 3 cycles each pass
        dbne    a,ms_loop       ; 3 cycles
        rts                     ; 5 cycles

        org     $FFFE           ; reset vector
        fdb     start
