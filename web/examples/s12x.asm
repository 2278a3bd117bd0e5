; s12x.asm - S12X instructions: 16-bit arithmetic in X and Y, and words
; cleared and tested in memory.
        CPU     S12X

        org     $0800
total   rmb     2

        org     $C000
start   lds     #$4000
        ldx     #1
        addx    #2              ; X = 3
        ldy     #10
        suby    #4              ; Y = 6
        clrw    $1000           ; a word of memory cleared
        clrw    total
        tstx
        beq     done
        stx     total
done    bra     done

        org     $FFFE
        fdb     start
