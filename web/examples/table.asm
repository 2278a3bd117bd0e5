; table.asm - table lookups: the low four bits of port A shown as a hex
; digit on a seven-segment display on port B, and a 16-bit table indexed
; by the same digit.

PORTA   equ     $00             ; port A data register: the switches
PORTB   equ     $01             ; port B data register: segments a-g on bits 0-6
DDRA    equ     $02
DDRB    equ     $03

        org     $0800
scaled  rmb     2               ; the digit's entry of the word table

        org     $C000
start   lds     #$4000
        clr     DDRA            ; port A reads
        movb    #$FF,DDRB       ; port B drives
loop    ldaa    PORTA
        anda    #$0F            ; a digit 0-15
        ldx     #segments
        ldab    a,x             ; byte table: segments[A]
        stab    PORTB
        lsla                    ; two bytes an entry
        ldx     #squares
        ldy     a,x             ; word table: squares[A]
        sty     scaled
        bra     loop

; Segment patterns for 0-9 and A-F (bit 0 is segment a).
segments fcb    $3F,$06,$5B,$4F,$66,$6D,$7D,$07
        fcb     $7F,$6F,$77,$7C,$39,$5E,$79,$71

; The squares of 0-15, one word each.
squares fdb     0,1,4,9,16,25,36,49
        fdb     64,81,100,121,144,169,196,225

        org     $FFFE
        fdb     start
