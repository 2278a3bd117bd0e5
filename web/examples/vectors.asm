; vectors.asm - an interrupt vector table and a timer handler: timer
; channel 0 interrupts every 10 ms; the handler counts the ticks and
; toggles port B every 50 of them (every half second).

PORTB   equ     $01
DDRB    equ     $03
TIOS    equ     $40             ; timer channels: 1 = output compare
TSCR1   equ     $46             ; timer control: bit 7 starts the timer
TIE     equ     $4C             ; timer interrupt enables
TSCR2   equ     $4D             ; timer prescaler
TFLG1   equ     $4E             ; timer flags: write 1 to clear
TC0     equ     $50             ; channel 0 compare register (16 bits)
PERIOD  equ     10000           ; 10 ms of 1 MHz timer clock (8 MHz bus / 8)

        org     $0800
ticks   rmb     1               ; ticks since the last toggle

        org     $C000
reset   lds     #$4000
        movb    #$FF,DDRB
        clr     ticks
        movb    #$01,TIOS       ; channel 0 compares
        movb    #$03,TSCR2      ; prescaler 8
        movb    #$80,TSCR1      ; timer on
        ldd     #PERIOD
        std     TC0             ; first compare
        movb    #$01,TIE        ; channel 0 interrupts
        cli
idle    wai                     ; sleep until the next interrupt
        bra     idle

; Timer channel 0: the next compare one period on, the flag cleared.
tc0_isr ldd     TC0
        addd    #PERIOD
        std     TC0
        movb    #$01,TFLG1
        inc     ticks
        ldaa    ticks
        cmpa    #50
        blo     tc0_done
        clr     ticks
        com     PORTB
tc0_done rti

unused  rti                     ; interrupts that are never enabled

        org     $FFEE           ; the vector table, from timer channel 0 up
        fdb     tc0_isr         ; $FFEE timer channel 0
        fdb     unused          ; $FFF0 real-time interrupt
        fdb     unused          ; $FFF2 IRQ
        fdb     unused          ; $FFF4 XIRQ
        fdb     unused          ; $FFF6 SWI
        fdb     unused          ; $FFF8 unimplemented opcode trap
        fdb     reset           ; $FFFA COP watchdog
        fdb     reset           ; $FFFC clock monitor
        fdb     reset           ; $FFFE reset
