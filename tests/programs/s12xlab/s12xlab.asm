*****************************************************************
* Lab 9 (S12X board): checksum of a table in a far flash page,
* read with the global loads; 32-bit tick counter in an interrupt;
* a semaphore taken with BTAS; 16-bit math in X and Y.
*****************************************************************
        CPU  S12X

GPAGE   equ  $0010          ; global page register
PORTB   equ  $0001
DDRB    equ  $0003
TFLG1   equ  $004E
FARTAB  equ  $8000          ; the table's offset in its global page
TABPAGE equ  $7F            ; global page of the table
NWORDS  equ  32

        org  $2000
Ticks   ds.w 2              ; 32-bit tick count, high word first
Sum     ds.w 1
Sema    ds.b 1
Buf     ds.w 8
Delta   ds.w 1
Stack   equ  $3F00

        org  $C000
Start   lds  #Stack
        movb #$FF,DDRB
        clrw Ticks
        clrw Ticks+2
        clrw Sum
        clr  Sema
        cli

* the checksum: the words of the far table added up in Y
Check   movb #TABPAGE,GPAGE
        ldx  #FARTAB
        clry
        ldab #NWORDS
CkLoop  gldd 2,x+
        leay d,y
        dbne b,CkLoop
        sty  Sum
        comw Sum            ; one's complement, as the loader wants it
        tstw Sum
        bne  Take
        incw Sum

* take the semaphore: BTAS sets bit 0 and leaves the old bit in C
Take    btas Sema,#$01
        bcs  Take
        ldx  #Buf
        movw Sum,0,x
        movw Ticks+2,1000,x     ; far enough to need a 16-bit offset
        movw 2,x,[4,y]
        movb #$55,100,x
        movw 100,x,200,x
        bclr Sema,#$01

* a signed difference, extended to 32 bits in X:D
        ldd  Sum
        subd Ticks+2
        sex  d,x
        std  Delta
        addx #1
        subx #1
        cpex #0
        aslx
        asrx
        tstx
        ldy  #$1234
        addy Delta
        andy #$0FFF
        ory  #$8000
        eory #$00FF
        stab PORTB
        gstaa 3,y
        gldab [d,y]
        gsty 100,x
        gldx Delta
        decx
        incy
        negw 2,x
        rolw 4,x
        lsrw 6,x
        jmp  Check

* timer tick: the 32-bit count, the CCR kept whole
Tick    pshcw
        incw Ticks+2
        bne  TickOk
        incw Ticks
TickOk  movb #$01,TFLG1
        pulcw
        rti

        org  $FFEE
        dc.w Tick
        org  $FFFE
        dc.w Start
